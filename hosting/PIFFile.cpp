#include "hosting/PIFFile.h"

#include "platform/CodePages.h"
#include "platform/FileSystem.h"

#include <cstring>
#include <stdexcept>

namespace {

constexpr std::uint32_t HeadingsStart = 369;  // 0x171, right after the basic section
constexpr std::uint32_t HeadingSize = 22;
constexpr std::uint16_t LastHeading = 0xFFFF;

const char* const SectionNames[8] = {
    "MICROSOFT PIFEX", "WINDOWS 286 3.0", "WINDOWS 386 3.0", "WINDOWS NT  3.1",
    "WINDOWS NT  4.0", "WINDOWS VMM 4.0", "CONFIG  SYS 4.0", "AUTOEXECBAT 4.0",
};

// Field offsets within their section's data.
namespace basic {
constexpr std::uint32_t Title = 0x02, TitleSize = 30;
constexpr std::uint32_t MaxMemory = 0x20, MinMemory = 0x22;
constexpr std::uint32_t Program = 0x24, ProgramSize = 63;
constexpr std::uint32_t Flags = 0x63;
constexpr std::uint32_t Folder = 0x65, FolderSize = 64;
constexpr std::uint32_t Parameters = 0xA5, ParametersSize = 64;
constexpr std::uint32_t ScreenPages = 0xE6, LastInterrupt = 0xE8, Rows = 0xE9, Columns = 0xEA;
}  // namespace basic
namespace w386 {
constexpr std::uint32_t Size = 0x68;
constexpr std::uint32_t Parameters = 0x28, ParametersSize = 64;
}  // namespace w386
namespace nt40 {
constexpr std::uint32_t Size = 0x68C;
constexpr std::uint32_t ProgramW = 0x04, ProgramWSize = 256, ProgramA = 0x104, ProgramASize = 128;
constexpr std::uint32_t TitleW = 0x364, TitleWSize = 60, TitleA = 0x3A0, TitleASize = 30;
constexpr std::uint32_t FolderW = 0x4AE, FolderWSize = 128, FolderA = 0x52E, FolderASize = 64;
}  // namespace nt40
constexpr std::uint32_t VmmSize = 0x1AC;

std::uint16_t Word(const std::string& d, std::uint32_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) |
                                      (static_cast<unsigned char>(d[at + 1]) << 8));
}

void PutWord(std::string& d, std::uint32_t at, std::uint16_t v)
{
    d[at] = static_cast<char>(v & 0xFF);
    d[at + 1] = static_cast<char>(v >> 8);
}

std::string Oem(const std::string& text)
{
    return codepage::FromUtf8(codepage::CodePage::Oem850, text);
}

std::string Ansi(const std::string& text)
{
    return codepage::FromUtf8(codepage::CodePage::Ansi1252, text);
}

}  // namespace

std::string TPIFFile::StandardTemplate()
{
    struct Part {
        int section;
        std::uint32_t size;
    };
    // The order in which the shell lays the sections out; the NT 4.0 section comes last.
    const Part parts[] = {{Basic, HeadingsStart}, {Win386, w386::Size}, {Vmm40, VmmSize}, {Nt40, nt40::Size}};
    std::string d(HeadingsStart, '\0');
    std::uint32_t dataOffset[8] = {};
    // Headings: the basic section's heading first, each further heading right before its data.
    std::uint32_t at = HeadingsStart;
    for (size_t i = 0; i < std::size(parts); ++i) {
        const Part& p = parts[i];
        std::uint32_t data = p.section == Basic ? 0 : at + HeadingSize;
        std::uint32_t next = (p.section == Basic ? at + HeadingSize : data + p.size);
        bool last = i + 1 == std::size(parts);
        std::string heading(HeadingSize, '\0');
        std::memcpy(heading.data(), SectionNames[p.section], std::strlen(SectionNames[p.section]));
        PutWord(heading, 16, last ? LastHeading : static_cast<std::uint16_t>(next));
        PutWord(heading, 18, static_cast<std::uint16_t>(data));
        PutWord(heading, 20, static_cast<std::uint16_t>(p.size));
        d += heading;
        if (p.section != Basic)
            d += std::string(p.size, '\0');
        dataOffset[p.section] = data;
        at = static_cast<std::uint32_t>(d.size());
    }
    // Basic section defaults of an MS-DOS program: 128 to 640 KB, one 80 x 25 text page, the window closes
    // when the program ends.
    PutWord(d, basic::MaxMemory, 640);
    PutWord(d, basic::MinMemory, 128);
    PutWord(d, basic::Flags, CloseOnExitFlag);
    d[basic::ScreenPages] = 1;
    d[basic::LastInterrupt] = static_cast<char>(0xFF);
    d[basic::Rows] = 25;
    d[basic::Columns] = 80;
    // 386 section: memory as above, foreground and background priority 100 and 50.
    std::uint32_t s386 = dataOffset[Win386];
    PutWord(d, s386 + 0, 640);
    PutWord(d, s386 + 2, 128);
    PutWord(d, s386 + 4, 100);
    PutWord(d, s386 + 6, 50);
    unsigned sum = 0;
    for (std::uint32_t i = 2; i < HeadingsStart; ++i)
        sum += static_cast<unsigned char>(d[i]);
    d[1] = static_cast<char>(sum & 0xFF);
    return d;
}

TPIFFile::TPIFFile(const std::string& fileName) : m_fileName(fileName)
{
    std::string bytes, error;
    bool missing = false;
    if (fsys::ReadFile(fileName, bytes, &error, &missing))
        Load(bytes);
    else if (missing)
        Load(StandardTemplate());
    else
        throw std::runtime_error(fileName + ": " + error);
}

void TPIFFile::Load(const std::string& bytes)
{
    m_data = bytes;
    ParseHeadings();
}

void TPIFFile::ParseHeadings()
{
    m_present.reset();
    std::fill(std::begin(m_offsets), std::end(m_offsets), 0);
    std::uint32_t at = HeadingsStart;
    while (at + HeadingSize <= m_data.size()) {
        std::uint32_t next = Word(m_data, at + 16);
        // A chain that does not move forward is broken: it ends here.
        if (next <= at)
            break;
        std::string name(m_data.data() + at, 16);
        name.resize(std::strlen(name.c_str()));
        for (int s = 0; s < 8; ++s) {
            if (name == SectionNames[s]) {
                m_offsets[s] = Word(m_data, at + 18);
                m_present.set(static_cast<size_t>(s));
                break;
            }
        }
        if (next > m_data.size())
            break;
        at = next;
    }
}

void TPIFFile::WriteField(std::uint32_t offset, std::uint32_t size, const std::string& bytes)
{
    // Fill, then copy at most the field's width; a short file is never grown.
    if (offset >= m_data.size())
        return;
    std::uint32_t room = std::min<std::uint32_t>(size, static_cast<std::uint32_t>(m_data.size() - offset));
    std::memset(m_data.data() + offset, 0, room);
    std::memcpy(m_data.data() + offset, bytes.data(), std::min<size_t>(room, bytes.size()));
}

std::string TPIFFile::ReadField(std::uint32_t offset, std::uint32_t size) const
{
    if (offset >= m_data.size())
        return "";
    std::string field = m_data.substr(offset, size);
    return field.substr(0, field.find('\0'));
}

void TPIFFile::WriteText(const TTextField& field, const std::string& text, const std::string& ntText)
{
    WriteField(m_offsets[Basic] + field.basic, field.basicSize, Oem(text));
    if (m_present[Nt40]) {
        WriteField(m_offsets[Nt40] + field.unicode, field.unicodeSize, codepage::Utf8ToUtf16Le(ntText));
        WriteField(m_offsets[Nt40] + field.ansi, field.ansiSize, Ansi(ntText));
    }
}

void TPIFFile::SetTitle(const std::string& text)
{
    WriteText({basic::Title, basic::TitleSize, nt40::TitleW, nt40::TitleWSize, nt40::TitleA, nt40::TitleASize}, text, text);
}

void TPIFFile::SetProgram(const std::string& text)
{
    // The NT fields hold the program and its parameters in one.
    std::string parameters = GetParameters();
    std::string combined = parameters.empty() ? text : text + " " + parameters;
    WriteText({basic::Program, basic::ProgramSize, nt40::ProgramW, nt40::ProgramWSize, nt40::ProgramA,
               nt40::ProgramASize},
              text, combined);
}

void TPIFFile::SetWorkingFolder(const std::string& text)
{
    WriteText({basic::Folder, basic::FolderSize, nt40::FolderW, nt40::FolderWSize, nt40::FolderA, nt40::FolderASize},
              text, text);
}

void TPIFFile::SetParameters(const std::string& text)
{
    WriteField(m_offsets[Basic] + basic::Parameters, basic::ParametersSize, Oem(text));
    if (m_present[Win386])
        WriteField(m_offsets[Win386] + w386::Parameters, w386::ParametersSize, Oem(text));
    if (m_present[Nt40])
        SetProgram(GetProgram());
}

void TPIFFile::SetCloseOnExit(bool close)
{
    std::uint32_t at = m_offsets[Basic] + basic::Flags;
    if (at + 2 > m_data.size())
        return;
    std::uint16_t flags = Word(m_data, at);
    PutWord(m_data, at, close ? (flags | CloseOnExitFlag) : (flags & ~CloseOnExitFlag));
}

std::string TPIFFile::GetProgram() const
{
    return codepage::ToUtf8(codepage::CodePage::Oem850, ReadField(m_offsets[Basic] + basic::Program, basic::ProgramSize));
}

std::string TPIFFile::GetParameters() const
{
    return codepage::ToUtf8(codepage::CodePage::Oem850, ReadField(m_offsets[Basic] + basic::Parameters, basic::ParametersSize));
}

// A UTF-16 field up to its first 0 character; "" when the field lies outside the file.
static std::string UnicodeField(const std::string& d, std::uint32_t offset, std::uint32_t size)
{
    if (offset + size > d.size())
        return "";
    return codepage::Utf16LeToUtf8(d.substr(offset, size)).c_str();
}

std::string TPIFFile::GetTitle() const
{
    if (m_present[Nt40])
        return UnicodeField(m_data, m_offsets[Nt40] + nt40::TitleW, nt40::TitleWSize);
    return codepage::ToUtf8(codepage::CodePage::Oem850, ReadField(m_offsets[Basic] + basic::Title, basic::TitleSize));
}

std::string TPIFFile::GetWorkingFolder() const
{
    if (m_present[Nt40])
        return UnicodeField(m_data, m_offsets[Nt40] + nt40::FolderW, nt40::FolderWSize);
    return codepage::ToUtf8(codepage::CodePage::Oem850, ReadField(m_offsets[Basic] + basic::Folder, basic::FolderSize));
}

bool TPIFFile::GetCloseOnExit() const
{
    std::uint32_t at = m_offsets[Basic] + basic::Flags;
    return at + 2 <= m_data.size() && (Word(m_data, at) & CloseOnExitFlag);
}

std::string TPIFFile::GetNtCommand() const
{
    return m_present[Nt40] ? UnicodeField(m_data, m_offsets[Nt40] + nt40::ProgramW, nt40::ProgramWSize) : "";
}

void TPIFFile::Save() const
{
    std::string error;
    if (!fsys::WriteFileAtomically(m_fileName, m_data, &error))
        throw std::runtime_error(m_fileName + ": " + error);
}
