// Dragging folder rows: above, below and into others, never into the dragged folder's own branch.
#include <gtest/gtest.h>

#include <string>

#include "library/ScrollViewItemDragFolderListView.h"
#include "model/SaveData.h"
#include "platform/scene/GameObject.h"
#include "testing/Harness.h"

namespace vendrel {
namespace {

const std::string view = "Canvas/Panels/Panel folders/Content/Scroll View";
const std::string rows = view + "/Viewport/Content/";
constexpr float pitch = 168 + 24; // a row and the gap after it, in screen pixels at this size

// A with its sub-folder A1 (shown open), then B and C.
constexpr const char* library = R"({"folders":[
  {"name":"A","staticID":"a","cards":[],"subfolders":[{"name":"A1","staticID":"a1","cards":[]}]},
  {"name":"B","staticID":"b","cards":[]},{"name":"C","staticID":"c","cards":[]}]})";

class FolderDrag : public ::testing::Test {
protected:
    FolderDrag() {
        app.step(10);
        app.tap(rows + "folder 0,0/slider/Button drilldown arrow");
        app.step(2);
    }
    std::string names() {
        std::string out;
        for (const FolderPtr& folder : SaveData::instance->folders) {
            out += folder->name;
            if (folder->subfolders && !folder->subfolders->empty()) {
                out += "(";
                for (const FolderPtr& sub : *folder->subfolders)
                    out += sub->name;
                out += ")";
            }
            out += " ";
        }
        return out;
    }
    // Drags the handle of a row by `rows` row pitches (positive: down the list).
    void dragBy(const std::string& row, float rowsDown, int frames = 8) {
        app.drag(rows + row + "/slider/Button drag handle", 0, -rowsDown * pitch, frames);
        app.step(2);
    }

    testing::Harness app{{.libraryText = library}};
};

TEST_F(FolderDrag, DropsBelowAndAboveByThePlaceInTheRow) {
    // Rows from the top: A, A1, B ("folder 1,0"), C ("folder 2,0").
    dragBy("folder 2,0", 0.4f); // C over its own row: nothing
    EXPECT_EQ(names(), "A(A1) B C ");
    dragBy("folder 1,0", 1.4f); // B to 0.4 of a row below C's middle: after C
    EXPECT_EQ(names(), "A(A1) C B ");
    dragBy("folder 2,0", -3.2f); // B, now last, to 0.2 of a row above A's middle: before A
    EXPECT_EQ(names(), "B A(A1) C ");
}

TEST_F(FolderDrag, NeverIntoItsOwnBranch) {
    dragBy("folder 0,0", 1.2f); // A over its own sub-folder A1's row, which travels with it
    EXPECT_EQ(names(), "A(A1) B C ");
    auto& drag = *app.find(view).get<ScrollViewItemDragFolderListView>();
    drag.targetGuid = SaveData::instance->folders[0]->subfolders->at(0)->id;
    drag.movePosition = MovePosition::IN;
    EXPECT_FALSE(drag.commitMove(SaveData::instance->folders[0]->id)); // the model refuses it too
    EXPECT_EQ(names(), "A(A1) B C ");
}

TEST_F(FolderDrag, APressAndReleaseInOneFrameMovesNothing) {
    const std::string before = SaveData::instance->getSaveDataString();
    dragBy("folder 2,0", 0, 1);
    EXPECT_EQ(SaveData::instance->getSaveDataString(), before);
}

} // namespace
} // namespace vendrel
