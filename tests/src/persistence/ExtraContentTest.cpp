// Tests of the content catalogue file: first start, the positional merge of unlock flags, and exact lookups.
#include "engine/core/Files.h"
#include "src/persistence/ExtraContent.h"
#include "src/persistence/SaveJson.h"
#include "tests/src/persistence/PersistenceFixture.h"

namespace {

ExtraContentItem Item(const std::string& name, bool unlocked, bool valentine = false) {
    return ExtraContentItem{name, unlocked, vk::AssetReference("Template " + name), valentine};
}

ExtraContent Authored() {
    ExtraContent c;
    c.exteriors = {Item("Classic", true), Item("Cube", false), Item("Capsule", false)};
    c.interiors = {Item("Classic", true), Item("Copper", false), Item("Heart", false, true), Item("Dark", false)};
    return c;
}

std::vector<bool> Flags(const std::vector<ExtraContentItem>& list) {
    std::vector<bool> out;
    for (auto& i : list) out.push_back(i.unlocked);
    return out;
}

}  // namespace

class ExtraContentTest : public PersistenceTest {
protected:
    // The manager wakes (and reads the file) when its object is built, as in the first scene.
    ExtraContentManager* MakeManager(const ExtraContent& authored = Authored()) {
        vk::BuildScope scope;
        auto* go = vk::GameObject::Create("ExtraContentManager");
        auto* m = go->AddComponent<ExtraContentManager>();
        *m->extraContent = authored;
        return m;
    }
    std::string FilePath() const { return DataPath("extraContent.json"); }
    ExtraContent FileContent() const {
        auto text = vk::Files::ReadAllText(FilePath());
        auto c = text ? ExtraContentFromJson(*text) : std::nullopt;
        return c.value_or(ExtraContent{});
    }
};

TEST_F(ExtraContentTest, FirstStartWritesTheAuthoredCatalogue) {
    ExtraContentManager* m = MakeManager();
    EXPECT_EQ(ExtraContentManager::Instance(), m);
    EXPECT_TRUE(m->ExistsConfig());
    EXPECT_EQ(FileContent(), Authored());
    // Without a file the record read is the live catalogue itself.
    EXPECT_EQ(m->readExtraContent, m->extraContent);
    const std::string text = *vk::Files::ReadAllText(FilePath());
    EXPECT_LT(text.find("\"exteriors\""), text.find("\"interiors\""));
    EXPECT_NE(text.find("\"prefab\": {"), std::string::npos);
}

TEST_F(ExtraContentTest, UnlockFlagsFollowPositionsNotNames) {
    {
        ExtraContentManager* m = MakeManager();
        ExtraContent& live = m->GetConfig();
        live.GetInterior("Heart")->unlocked = true;
        m->WriteConfig();
        vk::DestroyImmediate(m->gameObject());
    }
    // A later version renames the third interior; it stays unlocked because it stands third.
    ExtraContent renamed = Authored();
    renamed.interiors[2].name = "Rose";
    ExtraContentManager* m = MakeManager(renamed);
    EXPECT_EQ(Flags(m->extraContent->interiors), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(FileContent().interiors[2].name, "Rose");
}

TEST_F(ExtraContentTest, FilesWithFewerOrMoreEntriesMergeByPosition) {
    struct Case {
        const char* file;
        std::vector<bool> exteriors, interiors;
    };
    const Case cases[] = {
        // Fewer entries: the rest keep their authored state (also a locked first entry is honoured).
        {R"({"exteriors": [{"name": "Classic", "unlocked": false}], "interiors": [{}, {"unlocked": true}]})",
         {false, false, false}, {true, true, false, false}},
        // More entries: the extra ones are ignored.
        {R"({"exteriors": [{"unlocked": true}, {"unlocked": true}, {"unlocked": true}, {"unlocked": false}],
             "interiors": [{}, {}, {}, {}, {}, {"unlocked": false}]})",
         {true, true, true}, {true, true, true, true}},
        // A missing list counts as empty.
        {R"({"interiors": [{"unlocked": false}]})", {true, false, false}, {false, false, false, false}},
        {R"({})", {true, false, false}, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(vk::Files::WriteAllText(FilePath(), c.file));
        ExtraContentManager* m = MakeManager();
        EXPECT_EQ(Flags(m->extraContent->exteriors), c.exteriors);
        EXPECT_EQ(Flags(m->extraContent->interiors), c.interiors);
        // The file mirrors the live catalogue afterwards, names and references included.
        EXPECT_EQ(FileContent(), *m->extraContent);
        // Created, the manager reads through the live catalogue; a later read keeps the file's record.
        EXPECT_EQ(m->readExtraContent, m->extraContent);
        m->GetConfig();
        EXPECT_NE(m->readExtraContent, m->extraContent);
        EXPECT_EQ(m->readExtraContent->exteriors.size(), m->extraContent->exteriors.size());
        vk::DestroyImmediate(m->gameObject());
    }
}

TEST_F(ExtraContentTest, AnUnreadableFileIsKeptAsACopyThenReplacedByTheCatalogue) {
    const std::string broken = "{\"exteriors\": [tru";
    ASSERT_TRUE(vk::Files::WriteAllText(FilePath(), broken));
    ExtraContentManager* m = MakeManager();
    EXPECT_EQ(*m->extraContent, Authored());
    EXPECT_EQ(FileContent(), Authored());
    const std::vector<std::string> copies = KeptCopies("extraContent.json");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(vk::Files::ReadAllText(DataPath(copies[0])), broken);
    const std::vector<std::string> notices = PlayerNotices::Take();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "The list of unlocked exteriors and interiors could not be read, so the standard list is "
                          "used. The old list is kept in " + DataPath(copies[0]) + ".");
}

TEST_F(ExtraContentTest, LookupsAreExact) {
    ExtraContent c = Authored();
    ASSERT_NE(c.GetExterior("Classic"), nullptr);
    EXPECT_EQ(c.GetExterior("Classic"), &c.exteriors[0]);
    EXPECT_EQ(c.GetInterior("Heart"), &c.interiors[2]);
    for (const char* miss : {"classic", "Classic ", " Classic", "CLASSIC", ""}) {
        EXPECT_EQ(c.GetExterior(miss), nullptr) << '"' << miss << '"';
        EXPECT_EQ(c.GetInterior(miss), nullptr) << '"' << miss << '"';
    }
    EXPECT_EQ(c.GetExterior("Heart"), nullptr);  // interiors are not exteriors
}

TEST_F(ExtraContentTest, ItemsReadBackWithTheirAssetReference) {
    ExtraContent c = Authored();
    auto back = ExtraContentFromJson(ExtraContentToJson(c));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c);
    EXPECT_EQ(back->interiors[2].prefab.name, "Template Heart");
    EXPECT_TRUE(back->interiors[2].valentineAsset);
    // Defaults of a bare item.
    auto bare = ExtraContentFromJson(R"({"exteriors": [{}]})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->exteriors[0], ExtraContentItem{});
    EXPECT_TRUE(bare->exteriors[0].unlocked);
}
