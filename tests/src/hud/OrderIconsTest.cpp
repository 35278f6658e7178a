// The icon sorter's order: farthest from the space camera's body first, ties kept in registry order.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/cameras/CameraManager.h"
#include "src/hud/OrderIcons.h"
#include "src/universe/AstroBody.h"
#include "tests/src/ScratchWorldFixture.h"

namespace {

class OrderIconsTest : public ScratchWorldTest {
protected:
    OrderIconsTest() : ScratchWorldTest("vk-icons") {}
    AstroBody* Body(const char* name, double distance) {
        auto* body = vk::GameObject::Create(name)->AddComponent<AstroBody>();
        body->astroKind = AstroKind::Planet;
        body->SetPosition(Vec3d(distance, 0, 0));
        return body;
    }
};

TEST_F(OrderIconsTest, FarthestFirstAndTiesReversedWithTheRest) {
    auto* cameras = vk::GameObject::Create("Cameras")->AddComponent<CameraManager>();
    cameras->astroBody = Body("Eye", 0);
    AstroBody* near = Body("Near", 1);
    AstroBody* far = Body("Far", 3);
    AstroBody* middleA = Body("MiddleA", 2);
    AstroBody* middleB = Body("MiddleB", -2);
    std::vector<AstroBody*> list{near, far, middleA, middleB};
    std::vector<BodyDistance> scratch;
    OrderIcons::OrderList(list, scratch);
    // Ascending with equal distances in their order (A, B), then reversed: B comes before A.
    EXPECT_EQ(list, (std::vector<AstroBody*>{far, middleB, middleA, near}));
}

}  // namespace
