/*
 * Loads five option screens at 100 and 150 percent text size, on a small and a large screen, and
 * judges the result from the glyph quads that the last GUI pass leaves in the draw list.
 * GlyphBoxes reads those quads as boxes, and the test checks them for overlaps and for staying on
 * the screen, then reduces them to a total area and a median height. The two passes of a screen
 * are compared once both have run.
 */
#include "menus/OptionScreensFixture.h"

#include "menus/accessibility.h"
#include "menus/credits.h"
#include "menus/keybindings.h"
#include "menus/options.h"
#include "menus/statistics.h"
#include "presentation/OurStyles.h"
#include "settings/Accessibility.h"

#include "engine/gui/Gui.h"
#include "engine/gui/GuiDrawList.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Box {
    float x0, y0, x1, y1;
    float Area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
};

// The boxes of every glyph of the last GUI pass.
std::vector<Box> GlyphBoxes() {
    std::vector<Box>           boxes;
    const engine::GuiDrawList& list = engine::Gui::drawList();
    for (const engine::GuiDrawCommand& c : list.commands) {
        if (!c.alphaTexture) continue;
        // Six indices make one glyph, the two triangles of a quad. With offset 0 and count 12, i
        // takes 0 and 6; an incomplete group at the end is left out.
        for (uint32_t i = c.indexOffset; i + 5 < c.indexOffset + c.indexCount; i += 6) {
            // Starts inside out, so the first vertex replaces all four bounds.
            Box b{1e9f, 1e9f, -1e9f, -1e9f};
            for (uint32_t k = 0; k < 6; ++k) {
                const glm::vec2 p = list.vertices[list.indices[i + k]].position;
                b                 = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
            }
            boxes.push_back(b);
        }
    }
    return boxes;
}

// Glyphs that cover half of one another or more: two texts drawn over each other (neighbours in a
// word may touch, never cover).
int OverlappingGlyphs(const std::vector<Box>& boxes) {
    int overlaps = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            const Box  both{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
            if (both.x1 <= both.x0 || both.y1 <= both.y0) continue;
            // Measured against the smaller glyph, so a small one lost inside a large one still
            // counts: 4x4 within 20x20 shares 16, which is more than 8.
            if (both.Area() > 0.5f * std::min(a.Area(), b.Area())) {
                ++overlaps;
            }
        }
    return overlaps;
}

class TextSizeTest : public OptionScreensTest {};

TEST_F(TextSizeTest, AtOneHundredFiftyPercentTheScreensGrowTheirTextWithoutOverlapsOrLeavingTheScreen) {
    struct Size {
        int w, h;
    };
    const char* screens[] = {options::s_SceneName, keybindings::s_SceneName, accessibility::s_SceneName,
                             credits::s_SceneName, statistics::s_SceneName};
    for (const Size size : {Size{640, 480}, Size{1920, 1080}}) {
        SetScreen(size.w, size.h);
        for (const char* scene : screens) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            // Slot 0 holds the 100 percent pass and slot 1 the 150 percent one, picked by percent
            // == 150.
            float medianHeight[2] = {0.0f, 0.0f};
            float area[2]         = {0.0f, 0.0f};
            for (int percent : {100, 150}) {
                Accessibility::SetTextSizePercent(percent);
                OurStyles::Reset();
                LoadScene(scene);
                RunFrames(2);
                const std::vector<Box> boxes = GlyphBoxes();
                // Stops here because the checks below would pass on no glyphs at all, and the
                // median would read from an empty vector.
                ASSERT_FALSE(boxes.empty());
                EXPECT_EQ(OverlappingGlyphs(boxes), 0) << percent << " %";
                std::vector<float> heights;
                for (const Box& b : boxes) {
                    EXPECT_TRUE(b.x0 >= 0.0f && b.y0 >= 0.0f && b.x1 <= static_cast<float>(size.w) &&
                                b.y1 <= static_cast<float>(size.h))
                        << percent << " %: a glyph off the screen";
                    heights.push_back(b.y1 - b.y0);
                    area[percent == 150] += b.Area();
                }
                // Puts only the middle element in its sorted place. With an even count it is the
                // upper of the two middle ones: of 10 heights, the sixth smallest.
                std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
                medianHeight[percent == 150] = heights[heights.size() / 2];
            }
            EXPECT_GE(area[1], area[0]) << "no text shrank";
            // The screens laid out for it grow nearly all their text; the others where they have room.
            const std::string name = scene;
            // Comparing through std::string matches the characters, not the pointers. A median of
            // 20 has to rise above 24 here.
            if (name == keybindings::s_SceneName || name == accessibility::s_SceneName) {
                EXPECT_GT(medianHeight[1], medianHeight[0] * 1.2f) << "the text grew";
            }
        }
    }
}

}  // namespace
