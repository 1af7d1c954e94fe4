/*
 * Lays an invisible graphic with its own button over half of another button and clicks at chosen
 * points to see which of the two answers. Both handlers append to one list, which is emptied
 * before each click, so the list shows who was pressed and that nobody else was.
 */
#include "engine/ui/UIMesh.h"
#include "engine/ui/UIFixture.h"
#include "presentation/InvisibleGraphic.h"

#include <string>
#include <vector>

namespace {

using engine::Rect;

class InvisibleGraphicTest : public engine::ui::UITest {};

TEST_F(InvisibleGraphicTest, DrawsNothingAndCatchesPressesOverItsRectOnly) {
    engine::Object* canvas = MakeCanvas();
    std::vector<std::string> clicks;
    engine::ui::Button* below = MakeButton(canvas, "below", {0, 0, 400, 400});
    below->onClick.Add(&clicks, [&clicks] { clicks.push_back("below"); });
    // A catcher laid over the button's left half, with a button of its own.
    engine::Object* catcher = Child(canvas, "catcher", {0, 0, 200, 400}).GetObject();
    auto* invisible = catcher->AddComponent<InvisibleGraphic>();
    catcher->AddComponent<engine::ui::Button>()->onClick.Add(&clicks, [&clicks] { clicks.push_back("catcher"); });
    RunFrames(1);

    engine::ui::UIMesh mesh;
    // An empty mesh has to go together with the clicks below: the graphic takes presses without
    // having a single quad to show.
    invisible->PopulateMesh(mesh);
    EXPECT_TRUE(mesh.quads().empty());

    struct Case { glm::vec2 at; const char* clicked; };
    // The point (199, 399) is just inside the catcher's 200 by 400 corner, and (300, 100) is over
    // the lower button alone.
    for (const Case c : {Case{{100, 100}, "catcher"}, Case{{199, 399}, "catcher"}, Case{{300, 100}, "below"}}) {
        clicks.clear();
        Click(c.at);
        EXPECT_EQ(clicks, std::vector<std::string>{c.clicked}) << c.at.x << "," << c.at.y;
    }
    catcher->SetActive(false);
    clicks.clear();
    Click({100, 100});
    EXPECT_EQ(clicks, std::vector<std::string>{"below"}) << "an inactive catcher lets presses through";
}

}  // namespace
