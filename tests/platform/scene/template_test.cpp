// Templates and resources: fresh subtrees built by a named factory, and assets loaded by name.
#include "SceneTestSupport.h"

#include <filesystem>
#include <fstream>

#include "platform/scene/Ref.h"

namespace scenetest {
namespace {

using plat::GameObject;
using plat::Ref;

// A list row that holds its own copy's root, the way the app binds a row to "the row itself".
class Row : public plat::Component {
public:
    // Points back at the root of the copy that owns this row. The tests compare its address with
    // the object instantiate() returned.
    Ref<GameObject> self;
    std::string caption;

protected:
    // Puts the caption in the journal line, so an awake that ran before the caption was set would
    // show up as a line without it.
    void awake() override { note("row awake " + caption); }
};

// add() comes before the binding and the caption, so awake has to wait until the factory has
// filled the row in.
const plat::Template rowTemplate{"Row", [](GameObject& root) {
                                     GameObject& label = root.scene().create("Label", &root);
                                     Row& row = label.add<Row>();
                                     row.self = &root; // bound to this copy, made inside the factory
                                     row.caption = "from template";
                                 }};

class TemplateTest : public SceneTest {};

TEST_F(TemplateTest, EveryCopyIsAFreshSubtreeBoundToItself) {
    GameObject& list = scene.create("List");
    GameObject& first = scene.instantiate(rowTemplate, &list);
    GameObject& second = scene.instantiate(rowTemplate, &list);
    EXPECT_EQ(take(), (Lines{"row awake from template", "row awake from template"}));
    EXPECT_EQ(first.path(), "List/Row");
    EXPECT_EQ(list.childCount(), 2);
    // Two copies sharing one factory result would hold the same root here, and one of the two
    // checks would fail.
    EXPECT_EQ(first.find("Label")->get<Row>()->self.get(), &first);
    EXPECT_EQ(second.find("Label")->get<Row>()->self.get(), &second);
}

TEST_F(TemplateTest, InstantiatingDuringLoadJoinsTheLoadsAwakeOrder) {
    scene.load([&](plat::Scene& s) {
        recorder(s.create("manager"), "manager");
        s.instantiate(rowTemplate, &s.create("List"));
        // Nothing has awoken yet, not even the manager made two lines earlier: awakes are held
        // until the load callback is over.
        EXPECT_TRUE(journal.empty());
        recorder(s.create("late"), "late");
    });
    // The order is that of creation, with each recorder's awake and onEnable kept together. The
    // row falls between them because it was instantiated between them.
    EXPECT_EQ(take(),
              (Lines{"manager.awake", "manager.onEnable", "row awake from template", "late.awake", "late.onEnable"}));
}

TEST_F(TemplateTest, CopyUnderAnInactiveParentAwakesWhenItIsShown) {
    GameObject& pool = scene.create("pool");
    // The parent is hidden first, so the copy is born inactive and its awake stays pending until
    // setActive(true).
    pool.setActive(false);
    scene.instantiate(rowTemplate, &pool);
    EXPECT_TRUE(take().empty());
    pool.setActive(true);
    EXPECT_EQ(take(), (Lines{"row awake from template"}));
}

TEST_F(TemplateTest, ResourcesLoadByName) {
    plat::Resources& resources = scene.resources();
    EXPECT_EQ(&plat::Resources::current(), &resources);
    resources.add("Prefabs/Row", std::make_shared<plat::Template>(rowTemplate));
    int loads = 0;
    // The loader counts its own runs. Two loads that leave the count at 1 show that the first
    // result is kept.
    resources.addLoader<plat::TextAsset>("greeting", [&] {
        ++loads;
        return std::make_shared<plat::TextAsset>(plat::TextAsset{"hello"});
    });

    ASSERT_NE(resources.load<plat::Template>("Prefabs/Row"), nullptr);
    EXPECT_EQ(resources.load<plat::TextAsset>("greeting")->text, "hello");
    EXPECT_EQ(resources.load<plat::TextAsset>("greeting")->text, "hello");
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(resources.load<plat::TextAsset>("Prefabs/Row"), nullptr); // same name, other kind
    EXPECT_EQ(resources.load<plat::Template>("missing_image"), nullptr);
    EXPECT_EQ(logs.count(plat::LogLevel::Warning, {"missing_image"}), 1);
}

TEST_F(TemplateTest, TextFilesAreReadWhole) {
    const auto path = std::filesystem::temp_directory_path() / "vendrel_resources_test.json";
    using namespace std::string_literals;
    // The s suffix keeps the full length. A plain C string would end at the NUL and lose "tail".
    const std::string content = "{\"k\": \"v\u00e9\"}\r\n\0tail"s; // bytes as they are, NUL included
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything loads it.
    std::ofstream(path, std::ios::binary) << content;
    scene.resources().addTextFile("Localization/localization_eng", path.string());
    // Registering a path with no file behind it is allowed here. The absence shows only at load,
    // as a null result.
    scene.resources().addTextFile("Localization/localization_xxx", (path.string() + ".absent"));
    EXPECT_EQ(scene.resources().load<plat::TextAsset>("Localization/localization_eng")->text, content);
    EXPECT_EQ(scene.resources().load<plat::TextAsset>("Localization/localization_xxx"), nullptr);
    std::filesystem::remove(path);
}

} // namespace
} // namespace scenetest
