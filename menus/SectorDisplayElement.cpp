/*
 * Builds one cell of the galaxy map and switches its parts to match a sector. Build makes the
 * children once, then the component looks them up by name and keeps references; later changes turn
 * those parts on or off or recolour them, and only the label of a cleared sector is added
 * afterwards. The sector is borrowed: the cell keeps the pointer to hand to its click callback and
 * does not free it.
 */
#include "menus/SectorDisplayElement.h"

#include "campaign/GalaxySector.h"
#include "presentation/CampaignArt.h"
#include "presentation/UIBuilder.h"

#include "engine/core/Object.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace {

const glm::vec4 kPlayerCyan{0.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kCursorWhite{1.0f};
constexpr float kMarkerInset = 0.16f;  // of the cell on each side

struct CellSprites {
    std::shared_ptr<engine::ui::Sprite> cell, fog, fleet, patrol, taskforce, starbase, cursor;
};

// The sprites are made on the first call and shared by every cell, so a change to one of them
// would show across the whole map.
const CellSprites& Sprites() {
    static const CellSprites sprites = [] {
        CellSprites s;
        s.cell = engine::ui::Sprite::Whole(CampaignArt::Cell());
        s.cell->border = glm::vec4(static_cast<float>(CampaignArt::CellBorder));
        s.fog = engine::ui::Sprite::Whole(CampaignArt::Fog());
        s.fleet = engine::ui::Sprite::Whole(CampaignArt::EnemyFleet());
        s.patrol = engine::ui::Sprite::Whole(CampaignArt::EnemyPatrol());
        s.taskforce = engine::ui::Sprite::Whole(CampaignArt::EnemyTaskforce());
        s.starbase = engine::ui::Sprite::Whole(CampaignArt::Starbase());
        s.cursor = engine::ui::Sprite::Whole(CampaignArt::Cursor());
        return s;
    }();
    return sprites;
}

engine::ui::Image* Part(engine::Object* parent, const char* name, const std::shared_ptr<engine::ui::Sprite>& sprite,
                        float inset) {
    engine::Object* o = UIBuilder::Node(parent, name);
    engine::ui::RectTransform& rt = engine::ui::RectTransform::Of(*o);
    rt.anchorMin = glm::vec2(inset);
    rt.anchorMax = glm::vec2(1.0f - inset);
    rt.SetOffsets(glm::vec2(0.0f), glm::vec2(0.0f));
    auto* image = o->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

void Show(const engine::ObjectRef& part, bool on) {
    if (engine::Object* o = part.Get()) o->SetActive(on);
}

}  // namespace

SectorDisplayElement* SectorDisplayElement::Build(engine::Object* parent, const std::string& name) {
    engine::Object* cell = UIBuilder::Node(parent, name);
    auto* background = cell->AddComponent<engine::ui::Image>();
    background->type = engine::ui::Image::Type::Sliced;
    background->SetSprite(Sprites().cell);
    auto* click = cell->AddComponent<engine::ui::Button>();
    click->targetGraphic = background;
    click->colors.highlightedColor = {1.3f, 1.3f, 1.5f, 1.0f};
    click->colors.selectedColor = {1.2f, 1.2f, 1.4f, 1.0f};
    Part(cell, "FogOfWar", Sprites().fog, 0.0f)->preserveAspect = false;
    Part(cell, "Image_EnemyFleet", Sprites().fleet, kMarkerInset);
    Part(cell, "Image_EnemyPatrol", Sprites().patrol, kMarkerInset);
    Part(cell, "Image_EnemyTaskforce", Sprites().taskforce, kMarkerInset);
    Part(cell, "Image_Starbase", Sprites().starbase, kMarkerInset);
    engine::Object* frame = UIBuilder::Node(cell, "Cursor");
    UIBuilder::Fill(frame);
    Part(frame, "Image_Cursor", Sprites().cursor, 0.0f)->preserveAspect = false;
    auto* element = cell->AddComponent<SectorDisplayElement>();
    // The lookup must come after the last part is made, and the cursor state after the lookup,
    // since it works through the references found.
    element->FindParts();
    element->SetCursorState(false, false);
    return element;
}

// The names must match those given in Build: a part that is not found leaves its reference empty,
// and the setters then pass over it.
void SectorDisplayElement::FindParts() {
    engine::Object* cell = GetObject();
    FogOfWar = cell->FindChild("FogOfWar");
    EnemyFleet = cell->FindChild("Image_EnemyFleet");
    EnemyPatrol = cell->FindChild("Image_EnemyPatrol");
    EnemyTaskforce = cell->FindChild("Image_EnemyTaskforce");
    Starbase = cell->FindChild("Image_Starbase");
    CursorGO = cell->FindChild("Cursor");
    CursorImage = CursorGO ? CursorGO->GetComponentInChildren<engine::ui::Image>() : nullptr;
    button = cell->GetComponent<engine::ui::Button>();
}

void SectorDisplayElement::SetGalaxySector(GalaxySector* s) {
    sector = s;
    // A null sector is stored, but the parts keep what they last showed.
    if (!s) return;
    Show(FogOfWar, !s->IsOccupied());
    Show(Starbase, s->StarbaseCount > 0);
    Show(EnemyFleet, false);
    Show(EnemyPatrol, false);
    Show(EnemyTaskforce, false);
    // A count of 3 is a task force and any other count but 0 a patrol. The starbase is decided
    // apart from this, so both markers can show at once.
    if (s->EnemyCount == 3) Show(EnemyTaskforce, true);
    else if (s->EnemyCount != 0) Show(EnemyPatrol, true);
}

void SectorDisplayElement::SetCursorState(bool isPlayer, bool isCursor) {
    pulse = false;
    engine::Object* frame = CursorGO.Get();
    if (isPlayer || isCursor) {
        if (frame) frame->SetActive(true);
        // The player's colour wins where both are on one cell: the frame is then cyan and still
        // pulses.
        if (engine::ui::Image* image = CursorImage.Get()) image->SetColor(isPlayer ? kPlayerCyan : kCursorWhite);
        pulse = isCursor;
    } else if (frame) {
        engine::ui::RectTransform::Of(*frame).localScale = glm::vec2(1.0f);
        frame->SetActive(false);
    }
}

void SectorDisplayElement::SetOnClick(std::function<void(GalaxySector*)> callback) {
    engine::ui::Button* b = button.Get();
    if (!b) return;
    // Removing first makes a second call replace the callback instead of adding another. The
    // sector is read at the click, so a later SetGalaxySector is followed, and it may be null.
    b->onClick.Remove(this);
    b->onClick.Add(this, [this, callback] {
        if (callback) callback(sector);
    });
}

void SectorDisplayElement::Update() {
    if (!pulse) return;
    if (engine::Object* frame = CursorGO.Get()) {
        // The scale swings between 0.95 and 1.05, about once every 0.63 seconds (2 pi / 10).
        // Unscaled time keeps it going whatever the game's time scale.
        const float scale = 1.0f + PulseAmount * std::sin(PulseRate * static_cast<float>(engine::Time::UnscaledTimeSinceStart()));
        engine::ui::RectTransform::Of(*frame).localScale = glm::vec2(scale);
    }
}

// A cleared sector keeps its force's marker, faded, under the word: the map still tells what was there.
void SectorDisplayElement::SetCleared(bool cleared) {
    static const glm::vec4 kFaded{1.0f, 1.0f, 1.0f, 0.3f};
    for (const engine::ObjectRef& marker : {EnemyPatrol, EnemyTaskforce})
        if (engine::Object* o = marker.Get())
            if (auto* image = o->GetComponent<engine::ui::Image>()) image->SetColor(cleared ? kFaded : glm::vec4(1.0f));
    // The label is made the first time a cell is cleared and afterwards only shown or hidden. On a
    // cell that never was cleared the reference stays empty and Show does nothing.
    if (!ClearedLabel && cleared) {
        engine::ui::Text* label = UIBuilder::Label(GetObject(), "Text_Cleared", "CLEARED", 11, engine::TextAnchor::MiddleCenter,
                                                   {0.5f, 1.0f, 0.6f, 1.0f});
        UIBuilder::Fill(label->GetObject());
        label->raycastTarget = false;
        ClearedLabel = label->GetObject()->ref();
    }
    Show(ClearedLabel, cleared);
}
