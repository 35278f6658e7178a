// The object model and frame loop: callback order, activation, destruction, finders, singletons, scenes, assets.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singleton.h"
#include "engine/core/Templates.h"

using namespace vk;

namespace {

// Steps worlds on a virtual clock and checks callback order, object lifetime, scenes, templates
// and services. Components and systems append to one shared log, which the fixture empties before
// it builds each world; tests clear it again where only later frames matter. Services log their
// end in a list of their own. Ref variables outlive their objects and read as absent afterwards,
// which is how the tests observe destruction without touching freed memory.
std::vector<std::string> gCalls;

// Logs its callbacks under an id, so one log can tell several recorders apart. The id is read at
// the time of each call: a callback that runs before a test sets the id is logged under "r".
struct Recorder : Component {
    std::string id = "r";
    void Awake() override { gCalls.push_back(id + ".Awake"); }
    void OnEnable() override { gCalls.push_back(id + ".OnEnable"); }
    void Start() override { gCalls.push_back(id + ".Start"); }
    void FixedUpdate() override { gCalls.push_back(id + ".FixedUpdate"); }
    void Update() override { gCalls.push_back(id + ".Update"); }
    void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
};

struct WorldFixture : ::testing::Test {
    WorldFixture() {
        gCalls.clear();
        clock = new VirtualClock(0.02);
        world = std::make_unique<World>(std::unique_ptr<Clock>(clock));
    }
    // Not owned: the world takes the clock over, so this pointer dangles once a test resets the
    // world. It is kept to change the frame length midway.
    VirtualClock* clock;
    std::unique_ptr<World> world;
};

}  // namespace

TEST_F(WorldFixture, OneFrameRunsCallbacksInOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    world->RunFrame();
    // Destroyed between frames, yet the object still gets the whole next frame: fixed, normal and
    // late updates come first, then OnDisable and OnDestroy. Start does not come again.
    Destroy(go);
    world->RunFrame();
    std::vector<std::string> want = {"r.Awake",      "r.OnEnable",   "r.Start",     "r.FixedUpdate", "r.Update",
                                     "r.LateUpdate", "r.FixedUpdate", "r.Update",   "r.LateUpdate",  "r.OnDisable",
                                     "r.OnDestroy"};
    EXPECT_EQ(gCalls, want);
}

TEST_F(WorldFixture, AwakeRunsForDisabledComponentButStartWaitsForEnable) {
    auto* go = GameObject::Create("a");
    {
        // While the scope is open the component can be disabled before its callbacks run. That is
        // why the log holds Awake but no OnEnable.
        BuildScope scope;
        auto* r = go->AddComponent<Recorder>();
        r->SetEnabled(false);
    }
    world->RunFrame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake"}));
    go->GetComponent<Recorder>()->SetEnabled(true);
    world->RunFrame();
    EXPECT_EQ(gCalls[1], "r.OnEnable");
    EXPECT_EQ(gCalls[2], "r.Start");
}

TEST_F(WorldFixture, InactiveParentHoldsBackChildrenUntilActivated) {
    auto* parent = GameObject::Create("p");
    // Deactivated before the child exists, so the recorder is added under an inactive parent and
    // not even Awake may run.
    parent->SetActive(false);
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>();
    world->RunFrame();
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("c"), nullptr);
    parent->SetActive(true);
    // Activation calls both at once, without a frame in between; Start is not among them yet.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    EXPECT_EQ(GameObject::Find("p/c"), child);
    parent->SetActive(false);
    EXPECT_EQ(gCalls.back(), "r.OnDisable");
}

TEST_F(WorldFixture, DestroyedObjectsReadAsAbsentAfterTheFrame) {
    auto* go = GameObject::Create("doomed");
    auto* child = GameObject::Create("child", go->transform());
    Ref<GameObject> ref = go;
    Ref<GameObject> childRef = child;
    Ref<Recorder> comp = child->AddComponent<Recorder>();
    Destroy(go);
    // Destroy only marks the object. The child and its component go along with it when the frame
    // ends, as the three references show.
    EXPECT_TRUE(ref);  // still there until the end of the frame
    world->RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(comp);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(WorldFixture, FixedStepsFollowScaledTime) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    clock->SetFrameSeconds(0.05);
    // A frame of 0.05 s holds two and a half fixed steps of 0.02 s. The remainder has to carry
    // over: dropping it would give 4 * 2 = 8 steps rather than 10.
    world->RunFrames(4);  // 0.2 s
    auto fixed = std::count(gCalls.begin(), gCalls.end(), "r.FixedUpdate");
    EXPECT_EQ(fixed, 10);
    Time::SetTimeScale(0);
    gCalls.clear();
    world->RunFrames(4);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.FixedUpdate"), 0);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.Update"), 4);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.05f);
    // Scaled time stands at the 0.2 s of the first four frames, while unscaled time counts all
    // eight: 8 * 0.05 = 0.4.
    EXPECT_NEAR(Time::time(), 0.2, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.4, 1e-6);
}

TEST_F(WorldFixture, FindersSkipInactiveAndMatchTags) {
    auto* a = GameObject::Create("a");
    a->SetTag("Player");
    auto* b = GameObject::Create("b");
    b->SetTag("Player");
    b->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    b->AddComponent<Recorder>();
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // Layers 0 and 5 as bits: 1 + 32 = 33, or 0x21.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI"}), 0x21u);
}

namespace {
// A later instance simply takes the place of the earlier one, and both objects stay.
struct LastWins : Component, Singleton<LastWins> {
    void Awake() override { ClaimInstance(); }
};
// Here the first instance keeps its place, and the whole object of a latecomer is destroyed by the
// end of the frame.
struct OnlyOne : Component, Singleton<OnlyOne> {
    void Awake() override { ClaimUniqueInstance(); }
};
}  // namespace

TEST_F(WorldFixture, SingletonRules) {
    auto* l1 = GameObject::Create("l1")->AddComponent<LastWins>();
    auto* l2 = GameObject::Create("l2")->AddComponent<LastWins>();
    EXPECT_EQ(LastWins::Instance(), l2);
    (void)l1;
    auto* o1 = GameObject::Create("o1")->AddComponent<OnlyOne>();
    Ref<GameObject> second = GameObject::Create("o2");
    second->AddComponent<OnlyOne>();
    world->RunFrame();
    EXPECT_EQ(OnlyOne::Instance(), o1);
    EXPECT_FALSE(second);
    Destroy(o1->gameObject());
    world->RunFrame();
    // Destroying the holder must also clear the instance, or callers would be handed a dead
    // component.
    EXPECT_EQ(OnlyOne::Instance(), nullptr);
}

TEST_F(WorldFixture, SceneReplaceKeepsPersistentObjects) {
    SceneManager::Register("Alpha", 7, [] { GameObject::Create("alphaThing"); });
    auto* keep = GameObject::Create("keeper");
    DontDestroyOnLoad(keep);
    Ref<GameObject> lose = GameObject::Create("loser");
    int loaded = 0;
    // The comparison adds 0 or 1, so only loads of Alpha are counted.
    world->scenes().sceneLoaded().Subscribe([&](Scene* s) { loaded += s->name() == "Alpha"; });
    auto op = world->scenes().LoadSceneAsync("Alpha");
    EXPECT_FALSE(op->isDone);
    // Asking for the scene changes nothing yet: the old objects remain until the load completes in
    // the next frame.
    EXPECT_NE(GameObject::Find("loser"), nullptr);
    world->RunFrame();  // completes on the next frame
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(lose);
    EXPECT_EQ(GameObject::Find("keeper"), keep);
    ASSERT_NE(GameObject::Find("alphaThing"), nullptr);
    EXPECT_EQ(world->scenes().GetActiveScene()->name(), "Alpha");
    EXPECT_EQ(world->scenes().GetActiveScene()->buildIndex(), 7);

    Scene* vortex = world->scenes().CreateScene("Vortex");
    // A created scene becomes the active one at once, so Alpha can be unloaded afterwards without
    // leaving the world with no active scene.
    EXPECT_EQ(world->scenes().GetActiveScene(), vortex);
    world->scenes().UnloadSceneAsync("Alpha");
    world->RunFrames(2);
    EXPECT_EQ(GameObject::Find("alphaThing"), nullptr);
    EXPECT_EQ(world->scenes().sceneCount(), 1);
    EXPECT_EQ(world->scenes().GetActiveScene()->name(), "Vortex");
}

TEST_F(WorldFixture, TemplatesWakeAfterTheirFieldsAreSet) {
    Templates::Register("Probe", [](Transform* parent) {
        auto* go = GameObject::Create("Probe", parent);
        // The id is set only after AddComponent has returned. For the log to show
        // "authored.Awake", waking must be held back until the whole factory has run.
        go->AddComponent<Recorder>()->id = "authored";
        return go;
    });
    auto handle = AssetReference("Probe").InstantiateAsync();
    EXPECT_FALSE(handle->isDone());
    world->RunFrame();
    world->RunFrame();
    ASSERT_TRUE(handle->succeeded());
    EXPECT_EQ(gCalls.front(), "authored.Awake");
    Ref<GameObject> inst = handle->result();
    // Releasing the handle also destroys the instance it made.
    handle->Release();
    world->RunFrame();
    EXPECT_FALSE(inst);
    // An unknown name still finishes, only without success, so code waiting on the handle is not
    // left hanging.
    auto missing = AssetReference("Nope").InstantiateAsync();
    world->RunFrames(2);
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->succeeded());
}

TEST_F(WorldFixture, TransformKeepsWorldPoseWhenReparented) {
    auto* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    p->transform()->SetLocalScale({2, 2, 2});
    auto* c = GameObject::Create("c");
    c->transform()->SetPosition({10, 0, 5});
    c->transform()->SetParent(p->transform());
    Vector3 wp = c->transform()->position();
    EXPECT_NEAR(wp.x, 10, 1e-4);
    EXPECT_NEAR(wp.z, 5, 1e-4);
    // World scale 1 under a parent of scale 2 makes a local scale of 1 / 2. Position and size in
    // the world stay as they were.
    EXPECT_NEAR(c->transform()->localScale().x, 0.5f, 1e-6);
    // +Z of the parent points along world +X; local (0,0,1) lands at 10 + 2.
    c->transform()->SetLocalPosition({0, 0, 1});
    EXPECT_NEAR(c->transform()->position().x, 12, 1e-4);
    EXPECT_NEAR(p->transform()->InverseTransformPoint({12, 0, 0}).z, 1, 1e-4);
    c->transform()->RotateAround({10, 0, 0}, Vector3::up(), 90);
    // The offset from the pivot is (2, 0, 0), and a quarter turn about the vertical takes +X to
    // -Z, hence z = -2.
    EXPECT_NEAR(c->transform()->position().z, -2, 1e-4);
}

namespace {

// Services that record their going and check, as they go, that what they were made with is still there.
std::vector<int> gGone;
struct Base {
    static inline int live = 0;
    Base() { ++live; }
    virtual ~Base() { --live; }
};
// Constructing number N first asks the world for N - 1, so one request builds the whole chain
// below it. On destruction it looks its dependency up again and expects the very same object,
// which also requires the world to answer lookups while its services are being torn down.
template <int N> struct Svc : Base {
    Base* dep = nullptr;
    bool depAliveAtDestruction = true;
    Svc() {
        if constexpr (N > 0) dep = &World::Get().Service<Svc<N - 1>>();
    }
    ~Svc() override {
        if constexpr (N > 0) depAliveAtDestruction = World::Get().FindService<Svc<N - 1>>() == dep;
        EXPECT_TRUE(depAliveAtDestruction) << "service " << N << " outlived what it depends on";
        gGone.push_back(N);
    }
};

struct Quitter : Component {
    int updates = 0;
    void Update() override {
        if (++updates == 3) World::RequestQuit();
    }
};

struct Killer : Component {
    std::vector<GameObject*> victims;
    void Update() override {
        for (GameObject* v : victims) DestroyImmediate(v);
        // Emptied at once, since the pointers are dead and the next update would destroy them a
        // second time.
        victims.clear();
    }
};

struct Probe : EngineSystem {
    std::string id;
    std::function<void()> onStart;
    void OnFrameStart() override {
        gCalls.push_back(id);
        if (onStart) onStart();
    }
};

}  // namespace

TEST(WorldServices, GoInReverseOrderOfCreationSoDependentsGoFirst) {
    gGone.clear();
    {
        World w;
        // Created deepest first: 9 makes 8 ... makes 0; then others in between.
        w.Service<Svc<9>>();
        // 12 asks for 11, 11 for 10, and 10 finds 9 already made: three more, 13 in all.
        w.Service<Svc<12>>();
        EXPECT_EQ(Base::live, 13);
    }
    EXPECT_EQ(Base::live, 0);
    // Creation order means the order in which construction finished, 0 up to 12. Ordering by first
    // request instead would put 9 ahead of 8 and destroy what 9 still needs first.
    EXPECT_EQ(gGone, (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST_F(WorldFixture, QuitStopsRunFramesAndANewWorldStartsClear) {
    GameObject::Create("q")->AddComponent<Quitter>();
    world->RunFrames(10);
    // The quit is requested in the third update. That frame still counts, the other seven never
    // run, and RunFor afterwards adds nothing.
    EXPECT_EQ(world->time().frameCount, 3);
    world->RunFor(1.0);
    EXPECT_EQ(world->time().frameCount, 3);
    // Reset comes first because plain assignment would build the new world while the old one still
    // stood.
    world.reset();
    world = std::make_unique<World>(std::make_unique<VirtualClock>(0.02));
    EXPECT_FALSE(World::QuitRequested());
    world->RunFrames(2);
    EXPECT_EQ(world->time().frameCount, 2);
}

TEST_F(WorldFixture, ManyRootsDestroyedInOneFrameAllFinishAndFree) {
    std::vector<Ref<GameObject>> roots;
    std::vector<Ref<Component>> kids;
    for (int i = 0; i < 500; ++i) {
        auto* r = GameObject::Create("r" + std::to_string(i));
        auto* rec = r->AddComponent<Recorder>();
        rec->id = "x";
        kids.push_back(GameObject::Create("c", r->transform())->AddComponent<Recorder>());
        roots.push_back(r);
    }
    auto* keep = GameObject::Create("keep");
    auto* gone = keep->AddComponent<Recorder>();
    Ref<Component> goneRef = gone;
    world->RunFrame();
    gCalls.clear();
    for (auto& r : roots) Destroy(r.get());
    // Removes a component only, so its object must survive, left with nothing but its transform.
    Destroy(gone);
    world->RunFrame();
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "x.OnDestroy"), 500);
    // 500 children and the single component on keep share the id "r"; the 500 roots log as "x".
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.OnDestroy"), 501);
    for (auto& r : roots) EXPECT_FALSE(r);
    for (auto& k : kids) EXPECT_FALSE(k);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(world->AllObjects(), std::vector<GameObject*>{keep});
    EXPECT_EQ(keep->components().size(), 1u);  // its transform
}

TEST_F(WorldFixture, ObjectsDestroyedAtOnceDuringUpdateAreSkippedAndReadAsAbsent) {
    auto* killer = GameObject::Create("k")->AddComponent<Killer>();
    auto* victim = GameObject::Create("v");
    victim->AddComponent<Recorder>()->id = "v";
    killer->victims = {victim};
    Ref<GameObject> ref = victim;
    world->RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(world->AllObjects().size(), 1u);
    // The killer comes first in creation order, so the victim's turn never comes.
    world->RunFrame();
    // The victim is destroyed within the very pass that would have reached it, so the loop must
    // cope with an object vanishing ahead of it.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "v.Update"), 0);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "v.OnDestroy"), 1);
}

TEST_F(WorldFixture, SystemsChangedDuringAHookTakeEffectAfterIt) {
    Probe a, b, late;
    a.id = "a";
    b.id = "b";
    late.id = "late";
    // Runs inside the hook while the systems are being walked. Removing b, whose turn is still to
    // come, must keep it from running in this frame, and the new system waits for the next one.
    a.onStart = [&] {
        world->RemoveSystem(&b);
        world->AddSystem(&late, 5);
        a.onStart = nullptr;
    };
    // Added in the opposite order to their numbers: the lower number runs first, whichever was
    // added first.
    world->AddSystem(&b, 2);
    world->AddSystem(&a, 1);
    world->RunFrame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a"}));
    gCalls.clear();
    world->RunFrame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a", "late"}));
    EXPECT_EQ(world->Systems(), (std::vector<EngineSystem*>{&a, &late}));
    // The systems are locals of this test while the world belongs to the fixture and outlives
    // them, so they must be taken out before they go.
    world->RemoveSystem(&a);
    world->RemoveSystem(&late);
}
