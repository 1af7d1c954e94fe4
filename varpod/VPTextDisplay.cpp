/*
 * Turns a Varpod's value into the string a text element shows. Apply asks the subclass's Shown for
 * a typed argument, runs it through Format and hands the result to text_, so Gather has to find
 * text_ first or Apply does nothing. The type chosen by Shown matters later: it decides which
 * numeric styles FormatItem honours.
 */
#include "varpod/VPTextDisplay.h"

#include "engine/core/Object.h"
#include "varpod/VPAbstractions.h"
#include "varpod/VarpodFormatting.h"

#include <cstdio>
#include <cstdlib>

std::string VPFormatArgument::Plain() const {
    switch (kind) {
    case Int:   return std::to_string(i);
    case Float: return VarpodFormatting::FloatToShortestString(f);
    case Text:  break;
    }
    return text;
}

namespace {

// One "{0[,width][:format]}" item's text, or false when the item cannot be read.
bool FormatItem(const std::string& item, const VPFormatArgument& arg, std::string& out) {
    size_t at = 0;
    while (at < item.size() && item[at] == ' ') ++at;
    // Only argument 0 exists, so "{1}" is refused here; "{01}" gets past this test but fails at
    // the check for ':' below.
    if (at >= item.size() || item[at] != '0') return false;
    ++at;
    while (at < item.size() && item[at] == ' ') ++at;
    int width = 0;
    if (at < item.size() && item[at] == ',') {
        const size_t end = item.find(':', at);
        const std::string w = item.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        char* stop = nullptr;
        const long parsed = std::strtol(w.c_str(), &stop, 10);
        // The whole width must be a number: strtol accepts leading spaces, but "8x" or an empty
        // width refuses the item. The bounds also cap how much padding a format can ask for.
        if (w.empty() || *stop != '\0' || parsed < -1000 || parsed > 1000) return false;
        width = static_cast<int>(parsed);
        at = end == std::string::npos ? item.size() : end;
    }
    std::string text = arg.Plain();
    if (at < item.size()) {
        if (item[at] != ':') return false;
        const std::string style = item.substr(at + 1);
        // Clearing bit 0x20 folds ASCII letters to upper case, so "f2" and "F2" select the same
        // style.
        const char kind = style.empty() ? '\0' : static_cast<char>(style[0] & ~0x20);
        const int digits = style.size() > 1 ? std::atoi(style.c_str() + 1) : -1;
        // The largest float has 39 digits before the point; with a sign, the point and 30 decimals
        // it needs 71 characters, which fits the buffer of 96.
        if (digits > 30) return false;
        char buffer[96];
        const bool numeric = arg.kind != VPFormatArgument::Text;
        const double value = arg.kind == VPFormatArgument::Int ? arg.i : arg.f;
        if (numeric && kind == 'F') {
            std::snprintf(buffer, sizeof buffer, "%.*f", digits < 0 ? 2 : digits, value);
            text = buffer;
        } else if (arg.kind == VPFormatArgument::Int && kind == 'D') {
            // The printf width counts the minus sign but D counts digits alone, hence the extra
            // one: -5 with "D3" uses width 4 and gives "-005".
            std::snprintf(buffer, sizeof buffer, "%0*d", digits < 0 ? 1 : digits + (arg.i < 0 ? 1 : 0), arg.i);
            text = buffer;
        } else if (arg.kind == VPFormatArgument::Int && kind == 'X') {
            std::snprintf(buffer, sizeof buffer, (style[0] == 'x') ? "%0*x" : "%0*X", digits < 0 ? 1 : digits,
                          static_cast<unsigned>(arg.i));
            text = buffer;
        }
        // Any other format string shows the plain value.
    }
    const size_t pad = static_cast<size_t>(width < 0 ? -width : width);
    // The sign picks the side: "42" becomes "   42" for 5 and "42   " for -5. Longer text is kept
    // whole.
    if (text.size() < pad) text = width > 0 ? std::string(pad - text.size(), ' ') + text : text + std::string(pad - text.size(), ' ');
    // Output is touched only after the whole item has been read, so a refusal leaves nothing half
    // written for the caller to undo.
    out += text;
    return true;
}

}  // namespace

std::string VPCompositeFormat(const std::string& format, const VPFormatArgument& argument) {
    std::string out;
    for (size_t at = 0; at < format.size(); ++at) {
        const char c = format[at];
        // Doubled braces are tested before items, so "{{0}}" yields the literal "{0}" and no
        // substitution.
        if ((c == '{' || c == '}') && at + 1 < format.size() && format[at + 1] == c) {
            out += c;
            ++at;
            continue;
        }
        if (c == '{') {
            const size_t close = format.find('}', at);
            if (close != std::string::npos && FormatItem(format.substr(at + 1, close - at - 1), argument, out)) {
                at = close;
                continue;
            }
        }
        // For an unreadable item only its opening brace is copied here; the loop then goes through
        // the rest as ordinary characters, so a later valid item is still formatted.
        out += c;
    }
    return out;
}

void VPTextDisplay::Gather() { text_ = VPTextAbstraction::Attach(*this); }

std::string VPTextDisplay::Format(const VPFormatArgument& value) {
    return FormatString.empty() ? value.Plain() : VPCompositeFormat(FormatString, value);
}

void VPTextDisplay::Apply() {
    // This check is what lets every Shown dereference varpod without testing it.
    if (varpod && text_) text_->SetText(Format(Shown()));
}

VPFormatArgument VPTextDisplayString::Shown() { return VPFormatArgument::Of(varpod->Value()); }
VPFormatArgument VPTextDisplayInt::Shown() { return VPFormatArgument::Of(varpod->iValue()); }
VPFormatArgument VPTextDisplayFloat::Shown() { return VPFormatArgument::Of(varpod->fValue()); }

namespace {
std::string EntryOrEmpty(const std::vector<std::string>& table, int i) {
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    return i >= 0 && static_cast<size_t>(i) < table.size() ? table[static_cast<size_t>(i)] : std::string();
}
}  // namespace

VPFormatArgument VPTextDisplayStringByIndex::Shown() { return VPFormatArgument::Of(EntryOrEmpty(OutputStrings, varpod->iValue())); }
VPFormatArgument VPTextSelectInt::Shown() { return VPFormatArgument::Of(EntryOrEmpty(TextTable, varpod->iValue())); }

VPFormatArgument VPTextDisplayStringFormatted::Shown() { return VPFormatArgument::Of(varpod->Value()); }

std::string VPTextDisplayStringFormatted::Format(const VPFormatArgument& value) {
    const std::string format = formattingVarpod ? formattingVarpod->Value() : std::string();
    return format.empty() ? value.Plain() : VPCompositeFormat(format, value);
}

VPFormatArgument VPTextDisplayStringArray::Shown() {
    return VPFormatArgument::Of(varpod->GetArrayValue(indexVarpod ? indexVarpod->iValue() : index));
}
