// Tests of CPU skinning: vertices follow the bones they are bound to, blended by their weights.
#include <gtest/gtest.h>
#include <memory>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

TEST(SkinnedMeshRenderer, VerticesFollowTheirBonesBlendedByWeight) {
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    vk::GameObject* go = vk::GameObject::Create("Skinned");
    go->transform()->SetPosition({5, 0, 0});
    vk::GameObject* root = vk::GameObject::Create("Bone", go->transform());
    vk::GameObject* tip = vk::GameObject::Create("Bone.001", root->transform());
    tip->transform()->SetLocalPosition({0, 2, 0});

    auto mesh = std::make_shared<vk::Mesh>();
    mesh->SetVertices({{1, 0, 0}, {1, 2, 0}, {1, 1, 0}});
    mesh->SetNormals({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    auto* skin = go->AddComponent<vk::SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    skin->bones = {root->transform(), tip->transform()};
    skin->RecalculateBindposes();
    skin->boneWeights = {{0, 0, 1, 0}, {1, 0, 1, 0}, {0, 1, 1, 1}};

    // In the bind pose nothing moves.
    skin->Skin();
    const vk::Mesh* out = skin->mesh();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->vertices()[1], vk::Vector3(1, 2, 0));

    // The tip bone turns a quarter about Z: its vertex swings round the tip's pivot, the middle one goes half way.
    tip->transform()->SetLocalEulerAngles({0, 0, 90});
    world.RunFrame();
    out = skin->mesh();
    const vk::Vector3 swung = out->vertices()[1];
    EXPECT_NEAR(swung.x, 0, 1e-5f);
    EXPECT_NEAR(swung.y, 3, 1e-5f);
    EXPECT_NEAR(out->vertices()[0].x, 1, 1e-5f);
    // Half on each bone: (1, 1) on the root, (1, 3) on the turned tip.
    EXPECT_NEAR(out->vertices()[2].x, 1, 1e-5f);
    EXPECT_NEAR(out->vertices()[2].y, 2, 1e-5f);
    EXPECT_NEAR(out->normals()[1].y, 1, 1e-5f);
    // The shared mesh keeps its bind pose.
    EXPECT_EQ(mesh->vertices()[1], vk::Vector3(1, 2, 0));
}

}  // namespace
