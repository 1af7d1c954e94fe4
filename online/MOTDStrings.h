#pragma once

#include "engine/context/Context.h"
#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <string>
#include <vector>

// The message-of-the-day folder and what has been fetched: the run's (a slot of the current context).
struct MotdState {
    static MotdState& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<MotdState, Member>;

    std::string s_MOTDBase{};  // the folder, ending in "motd/"; "" = offline
    bool gotMotd = false;
    bool gotGame = false;
    bool gotPlatform = false;
};

// The message of the day: short news lines fetched once per process from message files in a web
// folder (general news, this game's, the phone platform's), shown one at a time with a fade. When
// nothing could be fetched, or no folder is set, the messages shipped with the game are shown.
class MOTDStrings : public engine::Component {
public:
    static constexpr const char* s_ObjectName  = "MOTDStrings.Create();";
    static constexpr const char* s_Offline     = "Text/MOTDOffline";
    static constexpr const char* s_GeneralFile = "motd.txt";
    static constexpr const char* s_IosFile     = "ios.txt";
    static constexpr const char* s_AndroidFile = "android.txt";
    static constexpr const char* s_HtmlMarker  = "<html>";
    static constexpr const char* s_HtmlLog     = "Got HTML for MOTD, not using.";
    static constexpr float       MessageSeconds     = 5.0f;
    static constexpr float       FadeSeconds        = 0.4f;
    static constexpr size_t      ShortestMessage    = 4;
    // A line may start with a mark of the devices it is for, "[pc]", "[touch,tv]": other devices skip
    // it, and the mark is not shown. Unmarked lines are for every device, so older files read as before.
    static constexpr const char* s_DevicePc    = "pc";
    static constexpr const char* s_DeviceTouch = "touch";
    static constexpr const char* s_DeviceTv    = "tv";
    static std::string DeviceKind();  // of the running device: one of the three above
    // False when the marked line is not for `device`; strips the mark either way.
    static bool KeepForDevice(std::string& line, const std::string& device);
    static constexpr int         MessageFontSize    = 12;
    static constexpr float       ShadowOfWidth      = 0.002f;
    // Bounds on what a server can make the menu lay out each frame: a message is cut after
    // MaxMessageBytes (at a character's start), and the list takes no more than MaxMessages.
    static constexpr size_t      MaxMessageBytes    = 300;
    static constexpr size_t      MaxMessages        = 50;

    static constexpr MotdState::Field<&MotdState::s_MOTDBase> s_MOTDBase{};  // the folder, ending in "motd/"; "" = offline
    static std::string s_GameSKUFile();  // "zunntv.txt" on television devices, else "zunn.txt"

    static constexpr MotdState::Field<&MotdState::gotMotd> gotMotd{};
    static constexpr MotdState::Field<&MotdState::gotGame> gotGame{};
    static constexpr MotdState::Field<&MotdState::gotPlatform> gotPlatform{};

    int  lastWhich      = -1;
    bool messageChanged = false;

    static MOTDStrings* Create();
    static std::vector<std::string>& motd();  // shared by every menu; only grows
    static bool ReadyForDisplay() { return !motd().empty(); }

    // Appends one message per line longer than 3 characters not starting with ';', '|' breaking it,
    // within the bounds above; control characters become spaces.
    static void Parse(const std::string& text, std::vector<std::string>& into);
    static void ParseOffline();  // the shipped file, into the shared list
    static int   WhichAt(double time);  // index of the message shown at clock `time`
    static float Brightness(float a);   // within a message's 5 seconds

    void Start() override;
    // In a GUI pass: the current message for clock `time`, shadowed, in r0.
    void GuiManual(double time, const engine::Rect& r0);

};
