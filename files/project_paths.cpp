#include "files/project_paths.h"

namespace qv::files {

namespace {

// The next code point of `text` from `i` (advanced past it); -1 for a byte sequence that is not
// UTF-8 (overlong forms, surrogates and values beyond U+10FFFF included).
long NextCodePoint(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int more = 0;
    long code = 0;
    long least = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3, code = lead & 0x07, least = 0x10000;
    } else {
        return -1;
    }
    for (; more > 0; --more) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return -1;
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    return code;
}

// Control characters: C0, DEL and C1 (the latter holds the line break U+0085).
bool IsControl(long c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Blanks a name may not consist of alone (besides the controls among them).
bool IsBlank(long c)
{
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029
        || c == 0x202F || c == 0x205F || c == 0x3000;
}

} // namespace

bool IsSafeProjectName(std::string_view name)
{
    if (name == "." || name == "..")
        return false;
    bool onlyBlanks = true;
    for (std::size_t i = 0; i < name.size();) {
        const long c = NextCodePoint(name, i);
        if (c < 0 || c == '/' || c == '\\' || IsControl(c))
            return false;
        onlyBlanks = onlyBlanks && IsBlank(c);
    }
    return !onlyBlanks;
}

ProjectPaths::ProjectPaths(std::filesystem::path dataRoot, std::string project)
    : m_dataRoot(std::move(dataRoot)), m_project(std::move(project))
{
}

std::filesystem::path ProjectPaths::ProjectList() const
{
    return m_dataRoot / kProjectListName;
}

std::filesystem::path ProjectPaths::ProjectFolder() const
{
    return HasProject() ? m_dataRoot / m_project : std::filesystem::path();
}

std::filesystem::path ProjectPaths::ParameterFolder() const
{
    return HasProject() ? ProjectFolder() / kParameterFolderName : std::filesystem::path();
}

std::filesystem::path ProjectPaths::ResultFolder() const
{
    return HasProject() ? ProjectFolder() / kResultFolderName : std::filesystem::path();
}

std::filesystem::path ProjectPaths::ParameterFile(std::string_view fileName) const
{
    return HasProject() ? ParameterFolder() / fileName : std::filesystem::path();
}

std::filesystem::path ProjectPaths::ResultFile(std::string_view fileName) const
{
    return HasProject() ? ResultFolder() / fileName : std::filesystem::path();
}

std::filesystem::path ProjectPaths::PlanDrawing() const
{
    return HasProject() ? ResultFile("平面图【" + m_project + "】.dxf") : std::filesystem::path();
}

} // namespace qv::files
