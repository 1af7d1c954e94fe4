/*
 * Fetches message files, splits them into one list shared through the current context, and draws
 * the message that the clock selects. Start launches a fetch for each file whose flag is still
 * unset, and GetMOTDBatch sets the flag once the file needs no further try. Parse fills the list,
 * from a fetched file or from the shipped text. GuiManual can be called while the list is still
 * empty, and then draws no message.
 */
#include "online/MOTDStrings.h"
#include "engine/context/Context.h"

#include "online/OnlineServices.h"

#include "settings/configure.h"
#include "presentation/OurStyles.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/net/WaitForRequest.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"

#include <algorithm>
#include <cmath>
#include <memory>

MotdState& MotdState::Get() { return engine::Context::Current().Get<MotdState>(); }


namespace {

constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

std::unique_ptr<std::vector<std::string>>& List() {
    struct Slot {
        std::unique_ptr<std::vector<std::string>> list;
    };
    return engine::Context::Current().Get<Slot>().list;
}

// One message file. A failure counts the file as handled (with the shipped messages standing in
// when nothing else is there yet); a web server's HTML page instead of the file is retried at the
// next menu visit.
engine::Routine GetMOTDBatch(std::string url, bool* gotThis) {
    // gotThis points at a flag in the context, not in the component, so a later menu's Start sees
    // what this fetch recorded.
    auto request = engine::WebRequest::Get(url);
    co_await engine::WaitFor(request);
    if (!request->error().empty()) {
        OnlineServices::DevLog("MOTD: " + url + ": " + request->error());
        // Outside development runs the shipped messages are added only to an empty list, so
        // several failing files do not add them several times.
        if (OnlineServices::DevelopmentRun) MOTDStrings::motd().push_back("error from " + url);
        else if (MOTDStrings::motd().empty()) MOTDStrings::ParseOffline();
        *gotThis = true;
        co_return;
    }
    if (request->text().find(MOTDStrings::s_HtmlMarker) != std::string::npos) {
        // The flag stays unset on this path, which is what makes the next Start fetch the file
        // again.
        OnlineServices::Log(MOTDStrings::s_HtmlLog);
        co_return;
    }
    MOTDStrings::Parse(request->text(), MOTDStrings::motd());
    *gotThis = true;
}

}  // namespace

std::string MOTDStrings::s_GameSKUFile() { return configure::Instance().TV ? "zunntv.txt" : "zunn.txt"; }

MOTDStrings* MOTDStrings::Create() { return engine::CreateObject(s_ObjectName)->AddComponent<MOTDStrings>(); }

std::vector<std::string>& MOTDStrings::motd() {
    if (!List()) List() = std::make_unique<std::vector<std::string>>();
    return *List();
}

std::string MOTDStrings::DeviceKind() {
    const configure& device = configure::Instance();
    return device.TV ? s_DeviceTv : device.PC ? s_DevicePc : s_DeviceTouch;
}

bool MOTDStrings::KeepForDevice(std::string& line, const std::string& device) {
    if (line.empty() || line.front() != '[') return true;
    const size_t close = line.find(']');
    if (close == std::string::npos) return true;  // not a mark: a message that starts with a bracket
    // Commas on both ends let only whole names match: "[touch,tv]Hello" gives ",touch,tv,", which
    // contains ",tv," but not ",pc,", and leaves "Hello". Names must be written without spaces,
    // since ", tv," would not match.
    const std::string kinds = "," + line.substr(1, close - 1) + ",";
    line.erase(0, close + 1);
    return kinds.find("," + device + ",") != std::string::npos;
}

void MOTDStrings::Parse(const std::string& text, std::vector<std::string>& into) {
    const std::string device = DeviceKind();
    size_t            begin  = 0;
    // The limit counts what the list already holds, so files parsed into the shared list have 50
    // places between them.
    while (begin < text.size() && into.size() < MaxMessages) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        size_t length = end - begin;
        if (length > 0 && text[end - 1] == '\r') --length;
        const size_t start = begin;
        // Moves on before the checks below, so that a skipped line cannot be read again.
        begin              = end + 1;
        if (length < ShortestMessage || text[start] == ';') continue;
        if (length > MaxMessageBytes) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut backs up to the
            // byte that starts one. With a two-byte character at offsets 299 and 300, the length
            // drops from 300 to 299 and the whole character is left out.
            length = MaxMessageBytes;
            while (length > 0 && (static_cast<unsigned char>(text[start + length]) & 0xC0) == 0x80) --length;
        }
        std::string line = text.substr(start, length);
        // The length is tested again because the mark is now gone: "[pc]Hi" passes the first test
        // with 6 bytes, but "Hi" is dropped.
        if (!KeepForDevice(line, device) || line.size() < ShortestMessage) continue;
        // Must run before '|' is turned into a line break, or the new breaks would become spaces
        // too. The unsigned cast keeps UTF-8 bytes from 0x80 up from counting as control
        // characters.
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
        std::replace(line.begin(), line.end(), '|', '\n');
        into.push_back(std::move(line));
    }
}

void MOTDStrings::ParseOffline() {
    if (auto offline = engine::Resources::Load<engine::TextAsset>(s_Offline)) Parse(offline->text, motd());
}

int MOTDStrings::WhichAt(double time) {
    const size_t n = motd().size();
    if (n == 0) return -1;
    // A negative clock counts as 0. With 3 messages, time 17 gives 17 / 5 = 3.4, slot 3, and 3 % 3
    // shows message 0 again.
    const double slot = std::floor(std::max(0.0, time) / static_cast<double>(MessageSeconds));
    return static_cast<int>(static_cast<unsigned long long>(slot) % n);
}

// Takes the seconds since the message appeared: 0.2 gives 0.5 while fading in, 0.4 to 4.6 gives 1,
// and 4.8 gives about 0.5 while fading out.
float MOTDStrings::Brightness(float a) {
    if (a < FadeSeconds) return a / FadeSeconds;
    if (a <= MessageSeconds - FadeSeconds) return 1.0f;
    return (MessageSeconds - a) / FadeSeconds;
}

void MOTDStrings::Start() {
    if (s_MOTDBase().empty()) {
        // Offline: the shipped messages, once for the process.
        if (motd().empty()) ParseOffline();
        return;
    }
    if (!gotMotd) StartRoutine(GetMOTDBatch(s_MOTDBase() + s_GeneralFile, &gotMotd()));
    if (!gotGame) StartRoutine(GetMOTDBatch(s_MOTDBase() + s_GameSKUFile(), &gotGame()));
    const std::string platform = engine::Platform::Get().PlatformName();
    if (!gotPlatform && platform == engine::platform_names::iOS) StartRoutine(GetMOTDBatch(s_MOTDBase() + s_IosFile, &gotPlatform()));
    if (!gotPlatform && platform == engine::platform_names::Android) StartRoutine(GetMOTDBatch(s_MOTDBase() + s_AndroidFile, &gotPlatform()));
}

void MOTDStrings::GuiManual(double time, const engine::Rect& r0) {
    using engine::Gui;
    const int which = WhichAt(time);
    if (which >= 0) {
        // Clamped like the time in WhichAt, so the age belongs to the chosen message. The
        // remainder is taken in double because a float would lose fractions of a second on a
        // long-running clock.
        const float a = static_cast<float>(std::fmod(std::max(0.0, time), static_cast<double>(MessageSeconds)));
        const float brightness = Brightness(a);
        const std::string& message = motd()[static_cast<size_t>(which)];
        const float d = ShadowOfWidth * static_cast<float>(engine::Platform::Get().ScreenWidth());
        const engine::GuiStyle& style = OurStyles::CENTERWRAP(MessageFontSize);
        Gui::SetColor(kBlack);
        // The four black copies sit at the corners of a square of side 2d and the text goes in its
        // middle at (d, d), so the dark edge shows all round. A screen 1000 wide gives d = 2.
        for (const glm::vec2 offset : {glm::vec2(0, 0), glm::vec2(2 * d, 0), glm::vec2(0, 2 * d), glm::vec2(2 * d, 2 * d)})
            Gui::Label(r0.Moved(offset.x, offset.y), message, &style);
        // The fade darkens the colour and leaves alpha at 1, so the text sinks into its black
        // outline.
        Gui::SetColor({brightness, brightness, brightness, 1.0f});
        Gui::Label(r0.Moved(d, d), message, &style);
        // lastWhich starts at -1, so the first message shown counts as a change as well.
        if (which != lastWhich) messageChanged = true;
        lastWhich = which;
    }
    // Runs even when no message was drawn: later drawing starts with white and the identity
    // matrix, whatever the caller had set.
    Gui::SetColor(kWhite);
    Gui::SetMatrix(glm::mat3(1.0f));
}

