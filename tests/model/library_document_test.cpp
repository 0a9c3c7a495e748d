// The library document: the writer's exact text, trimming and escaping, and the reading rules for records.
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>

#include "model/LibraryDocument.h"
#include "platform/text/Json.h"
#include "platform/text/Unicode.h"

namespace vendrel {
namespace {

// A library as the app makes it: two root folders, the first with every field set, a card, and a
// sub-folder without lists.
FolderList sampleLibrary() {
    // Neither list is set, so both pointers stay null, yet the writer still puts out "cards":[]
    // and "subfolders":[] for this folder.
    auto sub =
        std::make_shared<Folder>(Folder{.name = "Sub", .id = "i2", .staticID = "s2", .created = "2024-05-02 10:00:00"});
    // The empty memo, imageUriB and recordingB matter here: a card's empty texts are written as ""
    // and keep their keys. The flag is stored as the text "True", while colorID is stored as a
    // bare number.
    auto card = std::make_shared<Card>(Card{.front = "go",
                                            .back = "行く",
                                            .memo = "",
                                            .bookmarked = true,
                                            .colorID = 3,
                                            .langF = "en-US",
                                            .langB = "ja-JP",
                                            .imageUriF = "p.png,0,0,1,0",
                                            .imageUriB = "",
                                            .recordingF = "audio_1.wav",
                                            .recordingB = ""});
    // The blanks around the name are there to be trimmed, so the document holds "Verbs". The id
    // and isOpen are set to show that they do not reach the document.
    auto verbs = std::make_shared<Folder>(Folder{.name = " Verbs ",
                                                 .id = "i1",
                                                 .staticID = "s1",
                                                 .created = "2024-05-01 09:30:00",
                                                 .cards = std::make_shared<CardList>(CardList{card}),
                                                 .subfolders = std::make_shared<FolderList>(FolderList{sub}),
                                                 .isOpen = true,
                                                 .shareCode = "ABC123",
                                                 .isPublic = 1,
                                                 .colorID = -1,
                                                 .langF = "en-US",
                                                 .langB = "ja-JP"});
    // Name, share code and languages are left empty, and a folder, unlike a card, then drops those
    // keys altogether. This one has an empty card list and a null sub-folder list; the two are
    // written alike.
    auto other = std::make_shared<Folder>(
        Folder{.id = "i3", .staticID = "s3", .created = "2024-05-03 11:00:00", .cards = std::make_shared<CardList>()});
    return {verbs, other};
}

// Compared byte for byte, so key order and the single space after the opening bracket of the root
// list are part of the format.
constexpr std::string_view sampleDocument =
    R"({"folders":[ {"name":"Verbs","created":"2024-05-01 09:30:00","staticID":"s1","shareCode":"ABC123",)"
    R"("langF":"en-US","langB":"ja-JP","colorID":-1,"isPublic":1,"cards":[{"front":"go","back":"行く","memo":"",)"
    R"("bookmarked":"True","colorID":3,"langF":"en-US","langB":"ja-JP","imageUriF":"p.png,0,0,1,0","imageUriB":"",)"
    R"("recordingF":"audio_1.wav","recordingB":""}],"subfolders":[{"name":"Sub","created":"2024-05-02 10:00:00",)"
    R"("staticID":"s2","colorID":0,"isPublic":0,"cards":[],"subfolders":[]}]},{"created":"2024-05-03 11:00:00",)"
    R"("staticID":"s3","colorID":0,"isPublic":0,"cards":[],"subfolders":[]}]})";

// Reads a document's root folders as the library reader does.
FolderList readFolders(std::string text, LibraryDocument& reader) {
    auto document = plat::JsonDocument::parse(std::move(text));
    // A function that returns a value cannot use the ASSERT macros, which return nothing. The
    // check is therefore an EXPECT, and the test on document below keeps a failed parse from being
    // dereferenced; the caller then gets an empty list.
    EXPECT_TRUE(document && LibraryDocument::isLibrary(document->root()));
    FolderList folders;
    if (document)
        for (plat::JsonValue folder : document->root()["folders"])
            folders.push_back(reader.readRootFolder(folder));
    return folders;
}

FolderList readFolders(std::string text) {
    // For tests that do not ask afterwards whether a staticID was lacking; the reader is dropped
    // once the folders are made.
    LibraryDocument reader;
    return readFolders(std::move(text), reader);
}

Card readCard(const std::string& cardObject) {
    // Wraps the card in a minimal root folder, since cards are read through their folder. If the
    // result is not exactly one folder with one card, a default Card comes back, and the caller
    // sees empty fields instead of an out-of-range access.
    FolderList folders = readFolders(R"({"folders":[{"staticID":"s","cards":[)" + cardObject + "]}]}");
    return folders.size() == 1 && folders[0]->cards->size() == 1 ? *folders[0]->cards->at(0) : Card{};
}

std::string writtenFront(const std::string& front) {
    std::string out;
    // Cuts out the front as it stands in the document, still escaped. For "go" the opening is 10
    // characters and the closing mark is found at 12, which leaves 2. A quote inside the front
    // cannot be taken for that mark, because it is written with a backslash before it. This relies
    // on front and back being the first two keys.
    LibraryDocument::appendCard(out, Card{.front = front});
    std::string_view opening = R"({"front":")";
    return out.substr(opening.size(), out.find(R"(","back")") - opening.size());
}

TEST(LibraryDocumentTest, WritesTheExactText) {
    // The space after the bracket is there even when no folder follows it.
    EXPECT_EQ(LibraryDocument::write({}), R"({"folders":[ ]})");
    std::string folder;
    LibraryDocument::appendFolder(folder, Folder{});
    // An empty folder keeps just its two numbers and two lists; the text keys, staticID among
    // them, are left out.
    EXPECT_EQ(folder, R"({"colorID":0,"isPublic":0,"cards":[],"subfolders":[]})");
    std::string card;
    LibraryDocument::appendCard(card, Card{});
    // A card has a fixed shape instead: its eleven keys are present whatever their values.
    EXPECT_EQ(card, R"({"front":"","back":"","memo":"","bookmarked":"False","colorID":0,"langF":"","langB":"",)"
                    R"("imageUriF":"","imageUriB":"","recordingF":"","recordingB":""})");
    EXPECT_EQ(LibraryDocument::write(sampleLibrary()), sampleDocument);
}

TEST(LibraryDocumentTest, ADocumentOfTheAppReadsAndWritesBackByteIdentical) {
    // The reader is kept in a variable because it remembers, across the folders it reads, whether
    // one came without a staticID.
    LibraryDocument reader;
    FolderList folders = readFolders(std::string(sampleDocument), reader);
    EXPECT_FALSE(reader.lackedStaticID());
    // Holds because the stored name is already trimmed and because absent lists and empty lists
    // give the same text.
    EXPECT_EQ(LibraryDocument::write(folders), sampleDocument);
    // Run-time state is never stored: ids are made afresh and rows start closed.
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0]->id.size(), 32u);
    EXPECT_NE(folders[0]->id, folders[1]->id);
    EXPECT_FALSE(folders[0]->isOpen);
}

TEST(LibraryDocumentTest, CardTextsAreTrimmedThenEscaped) {
    // Each case gives the text in memory, its form in the document and what reading yields.
    // Trimming must come before escaping: "a\n" escaped first would end in a backslash and the
    // letter n, which no trim would remove. White space inside the text stays and is escaped.
    struct Case {
        std::string front, written, readBack;
    } cases[] = {
        {"  a\"\n\\  ", R"(a\"\n\\)", "a\"\n\\"},
        {"a\n", "a", "a"},
        {"x\b\t\f\ry", R"(x\b\t\f\ry)", "x\b\t\f\ry"},
        // Every other control character is written as \u00XX, so strict readers take the document.
        {"a\x01\x1b\x1f"
         "b",
         R"(a\u0001\u001b\u001fb)",
         "a\x01\x1b\x1f"
         "b"},
        {"\u3000日本語\u3000", "日本語", "日本語"}, // ideographic space is white space
        {"\u00a0مرحبا\u2028", "مرحبا", "مرحبا"},
        {"文。", "文。", "文。"}, // CJK punctuation is not
        {"x\u2026", "x\u2026", "x\u2026"},
        {"\u200bx\u200b", "\u200bx\u200b", "\u200bx\u200b"}, // zero-width space is not White_Space
        {" \u00a0 ", "", ""},
        // Ill-formed UTF-8 becomes U+FFFD, one for each maximal ill-formed piece.
        {"x\x80\xc3", "x\uFFFD\uFFFD", "x\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        // Checks the writer alone, then feeds its output to the reader, so an escape that looks
        // right but parses to something else fails on the second line.
        EXPECT_EQ(writtenFront(c.front), c.written) << c.front;
        EXPECT_EQ(readCard(R"({"front":")" + writtenFront(c.front) + "\"}").front, c.readBack) << c.front;
    }
}

TEST(LibraryDocumentTest, TrimsEveryWhiteSpaceCodePointAtEitherEndAndNothingElse) {
    // Unicode's White_Space property.
    const std::set<char32_t> whiteSpace = {0x09,   0x0a,   0x0b,   0x0c,   0x0d,   0x20,   0x85,   0xa0,   0x1680,
                                           0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                                           0x2009, 0x200a, 0x2028, 0x2029, 0x202f, 0x205f, 0x3000};
    // Walks the code points that fit in one UTF-16 unit. Surrogates are skipped because a lone one
    // is no character and has no valid UTF-8 form.
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xd800 && c < 0xe000)
            continue;
        std::string blank = plat::Unicode::toUtf8(std::u16string(1, char16_t(c)));
        bool white = whiteSpace.contains(c);
        // One check serves both outcomes: a white character vanishes and leaves exactly "x", any
        // other stays and makes the result differ. Start and end are tested apart, so a trim that
        // handles one end only is caught.
        EXPECT_EQ(plat::Unicode::trim(blank + "x") == "x", white) << std::hex << unsigned(c);
        EXPECT_EQ(plat::Unicode::trim("x" + blank) == "x", white) << std::hex << unsigned(c);
    }
}

// Short texts and one long enough to need the writer's longer length form.
TEST(LibraryDocumentTest, EveryTextFieldIsEscapedAndRoundTrips) {
    // Ends in a carriage return on purpose: it is white space at the end, so it tells the trimmed
    // fields from the untouched ones. The text is 10 characters long, its longer variant 310.
    const std::string shortText = "q\"b\\s\tn\nr\r";
    for (const std::string& odd : {shortText, std::string(300, 'x') + shortText}) {
        auto card = std::make_shared<Card>(Card{.front = odd,
                                                .back = odd,
                                                .memo = odd,
                                                .langF = odd,
                                                .langB = odd,
                                                .imageUriF = odd,
                                                .imageUriB = odd,
                                                .recordingF = odd,
                                                .recordingB = odd});
        // The staticID gets a short text of its own, with one quote, so that its escaped form can
        // be searched for below.
        FolderList folders{std::make_shared<Folder>(Folder{.name = odd,
                                                           .staticID = "a\"b",
                                                           .created = odd,
                                                           .cards = std::make_shared<CardList>(CardList{card}),
                                                           .shareCode = odd,
                                                           .langF = odd,
                                                           .langB = odd})};
        std::string text = LibraryDocument::write(folders);
        EXPECT_NE(text.find(R"("staticID":"a\"b")"), std::string::npos) << text;
        // Line breaks may appear in the document only as the two characters \n; a raw one inside a
        // string is not valid JSON.
        EXPECT_EQ(text.find('\n'), std::string::npos);

        FolderList read = readFolders(text);
        ASSERT_EQ(read.size(), 1u);
        const Folder& folder = *read[0];
        const std::string trimmed = odd.substr(0, odd.size() - 1); // name, front, back and memo lose the return
        EXPECT_EQ(folder.name, trimmed);
        EXPECT_EQ(folder.staticID, "a\"b");
        // These fields come back whole, with the return at their end, since only names, fronts,
        // backs and memos are trimmed.
        for (const std::string* field : {&folder.created, &folder.shareCode, &folder.langF, &folder.langB})
            EXPECT_EQ(*field, odd);
        const Card& back = *folder.cards->at(0);
        for (const std::string* field : {&back.front, &back.back, &back.memo})
            EXPECT_EQ(*field, trimmed);
        for (const std::string* field :
             {&back.langF, &back.langB, &back.imageUriF, &back.imageUriB, &back.recordingF, &back.recordingB})
            EXPECT_EQ(*field, odd);
        // Writing what was read gives the same bytes, so trimming a second time takes nothing more
        // away.
        EXPECT_EQ(LibraryDocument::write(read), text);
    }
}

TEST(LibraryDocumentTest, FlagsAndNumbersReadThroughTheirText) {
    // The same value is tried as a flag and as a number. As a flag, a missing key, empty text,
    // "False", a list and an object give false; other text gives true, even "0" and "x". As a
    // number, the whole text must be an integer that fits an int, blanks around it allowed: " 7 "
    // gives 7, while "7.5" and 2147483648, one above the largest int, give 0.
    struct Case {
        std::string value; // as written after "bookmarked": / "colorID": ; empty = key missing
        bool bookmarked;
        int colorID;
    } cases[] = {
        {R"("True")", true, 0}, {R"("true")", true, 0},   {"true", true, 0},   {R"("1")", true, 1},
        {R"("0")", true, 0},    {R"("False")", false, 0}, {"false", false, 0}, {R"("")", false, 0},
        {"", false, 0},         {R"("7")", true, 7},      {"7", true, 7},      {R"(" 7 ")", true, 7},
        {R"("7.5")", true, 0},  {R"("x")", true, 0},      {"-1", true, -1},    {"2147483648", true, 0},
        {"[]", false, 0},       {"{}", false, 0},
    };
    for (const Case& c : cases) {
        std::string bookmark = c.value.empty() ? "{}" : R"({"bookmarked":)" + c.value + "}";
        std::string colour = c.value.empty() ? "{}" : R"({"colorID":)" + c.value + "}";
        EXPECT_EQ(readCard(bookmark).bookmarked, c.bookmarked) << c.value;
        EXPECT_EQ(readCard(colour).colorID, c.colorID) << c.value;
        std::string folder = c.value.empty() ? "{}" : R"({"isPublic":)" + c.value + "}";
        // isPublic follows the number rule, not the flag rule: "True" reads as 0, and 7 stays 7
        // instead of becoming 1.
        EXPECT_EQ(readFolders(R"({"folders":[)" + folder + "]}").at(0)->isPublic, c.colorID) << c.value;
    }
}

TEST(LibraryDocumentTest, CardMembersReadInAnyOrderAndARepeatedKeyGivesItsLastValue) {
    // Values of another type are turned into text where they have one: 5 becomes "5" and true
    // becomes "True", while an object gives an empty text.
    Card card = readCard(R"({"recordingB":"rb","colorID":2,"front":"first","memo":5,"front":"second",)"
                         R"("langB":true,"unknown":"u","back":{"x":"y"},)"
                         // keys a byte off the card's own, of the same length, are not theirs
                         R"("Front":"x","langX":"x","imageUriG":"x","recordingb":"x","colorIDs":"x","mem":"x"})");
    EXPECT_EQ(card.front, "second");
    EXPECT_EQ(card.back, "");
    EXPECT_EQ(card.memo, "5");
    EXPECT_EQ(card.langB, "True");
    EXPECT_EQ(card.colorID, 2);
    EXPECT_EQ(card.recordingB, "rb");
    // The joined text is empty only if each of the four fields is, which shows that the near-miss
    // keys landed in none of them.
    EXPECT_EQ(card.langF + card.imageUriF + card.imageUriB + card.recordingF, "");
}

TEST(LibraryDocumentTest, SubFoldersGetListsOnlyForNonEmptyArrays) {
    // Root a holds b, c and d, each with a different mix of empty, missing and filled lists; root
    // f has an empty card list and no sub-folder list.
    FolderList folders = readFolders(R"({"folders":[{"staticID":"a","subfolders":[)"
                                     R"({"staticID":"b","cards":[]},)"
                                     R"({"staticID":"c","subfolders":[]},)"
                                     R"({"staticID":"d","cards":[{}],"subfolders":[{"staticID":"e"}]}]},)"
                                     R"({"staticID":"f","cards":[]}]})");
    ASSERT_EQ(folders.size(), 2u);
    for (const FolderPtr& root : folders) {
        // Root folders get both lists whatever the document says, so code may use a root's lists
        // without a null check.
        ASSERT_TRUE(root->cards && root->subfolders) << root->staticID;
        EXPECT_TRUE(root->cards->empty());
    }
    EXPECT_TRUE(folders[1]->subfolders->empty());
    const FolderList& subs = *folders[0]->subfolders;
    ASSERT_EQ(subs.size(), 3u);
    // Below the root an empty array and a missing key both leave the pointer null, so code that
    // walks down the tree must test a list before using it.
    EXPECT_EQ(subs[0]->cards, nullptr);
    EXPECT_EQ(subs[0]->subfolders, nullptr);
    EXPECT_EQ(subs[1]->subfolders, nullptr);
    ASSERT_TRUE(subs[2]->cards && subs[2]->subfolders);
    EXPECT_EQ(subs[2]->cards->size(), 1u);
    EXPECT_EQ(subs[2]->subfolders->at(0)->staticID, "e");
}

TEST(LibraryDocumentTest, ElementsThatAreNotObjectsReadAsObjectsWithoutKeys) {
    LibraryDocument reader;
    // The array ["name","y"] is there to show that its items are not taken for a key and its
    // value.
    FolderList folders = readFolders(R"({"folders":["x",3,["name","y"],{"name":"N","staticID":"s",)"
                                     R"("cards":["text",7,{"front":"f"}],"subfolders":[true]}]})",
                                     reader);
    ASSERT_EQ(folders.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(folders[i]->name, "");
        // A folder without a staticID is given a fresh one of 32 characters.
        EXPECT_EQ(folders[i]->staticID.size(), 32u);
        EXPECT_TRUE(folders[i]->cards->empty());
    }
    EXPECT_TRUE(reader.lackedStaticID());
    const Folder& named = *folders[3];
    // The two items that are no objects become empty cards and keep their places, so the real card
    // stays at index 2.
    ASSERT_EQ(named.cards->size(), 3u);
    EXPECT_EQ(named.cards->at(0)->front, "");
    EXPECT_EQ(named.cards->at(2)->front, "f");
    ASSERT_EQ(named.subfolders->size(), 1u);
    EXPECT_EQ(named.subfolders->at(0)->name, "");
}

TEST(LibraryDocumentTest, ASharedFolderLosesShareCodesAndPublicFlagsAtEveryDepth) {
    // A shared folder is the root object itself, with no "folders" list around it. The public flag
    // appears both as a number and as text, so clearing has to work for either form.
    auto document = plat::JsonDocument::parse(
        R"({"name":"Shared","staticID":"s","shareCode":"C1","isPublic":1,"cards":[{"front":"a"}],)"
        R"("subfolders":[{"staticID":"t","shareCode":"C2","isPublic":"1","subfolders":[{"shareCode":"C3",)"
        R"("isPublic":1}]}]})");
    ASSERT_TRUE(document);
    LibraryDocument reader;
    FolderPtr folder = reader.readSharedFolder(document->root());
    EXPECT_EQ(folder->name, "Shared");
    EXPECT_EQ(folder->staticID, "s"); // the sender's lasting id is kept
    EXPECT_EQ(folder->cards->size(), 1u);
    int depth = 0;
    // Follows the first sub-folder of each level. The null test comes first because the innermost
    // folder names no sub-folders and so has no list.
    for (const Folder* f = folder.get(); f;
         f = f->subfolders && !f->subfolders->empty() ? f->subfolders->at(0).get() : nullptr) {
        EXPECT_EQ(f->shareCode, "") << depth;
        EXPECT_EQ(f->isPublic, 0) << depth;
        ++depth;
    }
    // Without this count, a reader that dropped the inner folders would pass, since the loop would
    // simply end early.
    EXPECT_EQ(depth, 3);
}

} // namespace
} // namespace vendrel

namespace vendrel {
namespace {

// A large library (here 52,900 cards in 97 uneven folders) is written on several threads; the joined text is the
// one a single writer makes.
TEST(LibraryDocumentTest, ALargeLibraryWrittenOnSeveralThreadsIsTheSameText) {
    FolderList folders;
    for (int f = 0; f < 97; ++f) {
        auto folder = std::make_shared<Folder>();
        folder->name = "folder " + std::to_string(f);
        folder->staticID = std::to_string(f);
        folder->cards = std::make_shared<CardList>();
        // The 14 folders whose number divides by 7 get 2000 cards and the other 83 get 300: 28,000
        // + 24,900 = 52,900. The uneven sizes make the threads' shares of work differ.
        for (int c = 0; c < (f % 7 == 0 ? 2000 : 300); ++c) {
            auto card = std::make_shared<Card>();
            card->front = "front " + std::to_string(c) + " \u65e5\u672c";
            card->back = "back\n" + std::to_string(f);
            folder->cards->push_back(std::move(card));
        }
        folders.push_back(std::move(folder));
    }
    // The reference text is put together here folder by folder, without a snapshot, so it does not
    // depend on how the library is divided.
    std::string single = R"({"folders":[ )";
    for (const FolderPtr& folder : folders) {
        // Compares pointers, not contents; each folder is its own object, so just the first goes
        // without a comma.
        if (folder != folders.front())
            single += ',';
        LibraryDocument::appendFolder(single, *folder);
    }
    single += "]}";
    LibrarySnapshot snapshot;
    snapshot.addFolders(folders);
    // With a single part there would be nothing to join, and the comparison below would prove
    // little.
    EXPECT_GT(snapshot.parts(), 1u);
    std::string threaded;
    LibraryDocument::write(threaded, snapshot);
    EXPECT_TRUE(threaded == single);
    std::string list;
    // Yields the folders and the commas between them without the enclosing object, which is why
    // the test adds both ends itself.
    LibraryDocument::getFolderString(&folders, list);
    EXPECT_TRUE(R"({"folders":[ )" + list + "]}" == single);
}

// A save after an edit takes over the parts of the save before that the edit did not touch, text and all; what it
// writes is still the text a fresh writer makes of the edited library.
TEST(LibraryDocumentTest, ASnapshotAfterAnEditSharesTheUntouchedPartsAndWritesTheSameText) {
    // The contents follow from the two arguments alone, so the library is the same at the start of
    // each edit.
    auto makeFolder = [](int number, int cards) {
        auto folder = std::make_shared<Folder>();
        folder->name = "folder " + std::to_string(number);
        folder->staticID = std::to_string(number);
        folder->cards = std::make_shared<CardList>();
        for (int c = 0; c < cards; ++c)
            folder->cards->push_back(
                std::make_shared<Card>(Card{.front = "front " + std::to_string(c), .back = "\u307e"}));
        return folder;
    };
    // mostNewParts limits how many parts may be made anew. The folder added at the top is the
    // telling case: if parts were cut by counting from the start, each later one would shift and
    // none could be shared. The memo and bookmark edits change a card in place, so its pointer
    // stays the same and cannot by itself show that the part is stale.
    const struct {
        const char* edit;
        std::function<void(FolderList&)> apply;
        std::size_t mostNewParts;
    } edits[] = {
        {"none", [](FolderList&) {}, 0},
        {"a card's memo", [](FolderList& f) { f[100]->cards->at(7)->memo = "new memo"; }, 1},
        {"a bookmark", [](FolderList& f) { f[3]->cards->back()->bookmarked = true; }, 1},
        {"a card added", [&](FolderList& f) { f[150]->cards->push_back(std::make_shared<Card>(Card{.front = "x"})); },
         1},
        {"a folder at the top", [&](FolderList& f) { f.insert(f.begin(), makeFolder(-1, 40)); }, 1},
        {"the last folder gone", [](FolderList& f) { f.pop_back(); }, 1},
        {"a folder in the middle gone", [](FolderList& f) { f.erase(f.begin() + 120); }, 1},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.edit);
        FolderList folders;
        // Built anew for each edit, so edits do not add up. 27 folders of 900 cards and 213 of 150
        // make 56,250 cards.
        for (int f = 0; f < 240; ++f)
            folders.push_back(makeFolder(f, f % 9 == 0 ? 900 : 150));
        LibrarySnapshot before;
        before.addFolders(folders);
        // The limit of one new part says something only when there are many parts to share.
        ASSERT_GT(before.parts(), 20u);
        std::string first;
        // Written before the edit, so a part taken over by mistake would bring the old text along
        // and fail the last comparison.
        LibraryDocument::write(first, before);

        edit.apply(folders);
        LibrarySnapshot after;
        after.addFolders(folders, &before);
        std::size_t fresh = 0;
        for (std::size_t part = 0; part < after.parts(); ++part) {
            bool shared = false;
            // Searches the old parts at any position, because a folder added or removed can move
            // the untouched ones to another index.
            for (std::size_t old = 0; old < before.parts(); ++old)
                shared = shared || after.sharedPart(part) == before.sharedPart(old);
            fresh += shared ? 0 : 1;
        }
        EXPECT_LE(fresh, edit.mostNewParts);
        std::string written;
        LibraryDocument::write(written, after);
        // The right-hand side is written without the earlier snapshot, so it cannot repeat a stale
        // part.
        EXPECT_TRUE(written == LibraryDocument::write(folders));
    }
}

// Where the parts end must not follow how the folders happen to lie in memory: folders placed at any regular
// distance up to 16 KiB from each other (as a library read in one go often lies) still make parts of about the usual
// size.
TEST(LibraryDocumentTest, PartsKeepTheirSizeWhereverTheFoldersLie) {
    constexpr std::size_t folderCount = 240;
    // One list of 250 cards serves all the folders: 240 × 250 counts as 60,000 cards while only
    // 250 exist, which keeps the many rounds cheap.
    auto cards = std::make_shared<CardList>();
    for (int c = 0; c < 250; ++c)
        cards->push_back(std::make_shared<Card>(Card{.front = "f"}));
    constexpr std::size_t farthest = 16 * 1024;
    // Room for the folders at the widest distance, plus 16 bytes because the start may move up by
    // as much as 15 to be aligned.
    std::vector<std::byte> memory(folderCount * farthest + 16);
    // Starts at the size of a Folder rounded up to a multiple of 16, so neighbours never overlap;
    // a size of 200 would give 208. Steps of 16 keep each folder aligned.
    for (std::size_t stride = (sizeof(Folder) + 15) / 16 * 16; stride <= farthest; stride += 16) {
        SCOPED_TRACE(stride);
        // Rounds the start up to a multiple of 16: an address of 40 becomes 48, and 48 stays 48.
        auto* base = reinterpret_cast<std::byte*>((reinterpret_cast<std::uintptr_t>(memory.data()) + 15) / 16 * 16);
        FolderList folders;
        for (std::size_t f = 0; f < folderCount; ++f) {
            Folder* folder = new (base + f * stride) Folder{.cards = cards};
            // The deleter runs the destructor and frees nothing, because the bytes belong to the
            // vector. That vector is declared outside the loop, so it outlives the folders, and
            // they are gone before the next round places new ones on the same bytes.
            folders.emplace_back(folder, [](Folder* placed) { placed->~Folder(); });
        }
        LibrarySnapshot snapshot;
        snapshot.addFolders(folders);
        // 60,000 cards in runs of about a thousand.
        EXPECT_GE(snapshot.parts(), 30u);
        // About 60 parts are expected, so the bounds allow from half to double that number. Too
        // few would mean ends that are hardly ever found at this distance, too many would mean
        // ends found far too often.
        EXPECT_LE(snapshot.parts(), 120u);
    }
}

} // namespace
} // namespace vendrel
