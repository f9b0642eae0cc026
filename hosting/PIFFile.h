#pragma once
// A program information file in the published PIF layout: a basic section of 369 bytes, then a chain of
// 22-byte section headings. Only the fields below are ever changed; every other byte of the file stays as
// it was (the basic checksum is not recomputed). Texts are UTF-8 and are stored as code page 850 (OEM),
// Windows-1252 (ANSI) or UTF-16LE as each field requires.
#include <bitset>
#include <cstdint>
#include <string>

class TPIFFile {
public:
    enum Section {
        Basic = 0,   // "MICROSOFT PIFEX"
        Win286 = 1,  // "WINDOWS 286 3.0"
        Win386 = 2,  // "WINDOWS 386 3.0"
        Nt31 = 3,    // "WINDOWS NT  3.1"
        Nt40 = 4,    // "WINDOWS NT  4.0"
        Vmm40 = 5,   // "WINDOWS VMM 4.0"
        ConfigSys = 6,
        AutoexecBat = 7,
    };
    static constexpr std::uint16_t CloseOnExitFlag = 0x10;

    // Loads the file when it exists (its contents are the template), else the standard template. Throws
    // std::runtime_error when an existing file cannot be read.
    explicit TPIFFile(const std::string& fileName);
    // The standard PIF that Velmo starts from: the basic section and the 386, VMM and NT 4.0 sections.
    static std::string StandardTemplate();
    // Replaces the image (a template given as bytes) and parses its headings again.
    void Load(const std::string& bytes);

    void SetTitle(const std::string& text);
    void SetProgram(const std::string& text);
    void SetWorkingFolder(const std::string& text);
    void SetParameters(const std::string& text);
    void SetCloseOnExit(bool close);

    std::string GetProgram() const;     // basic program field
    std::string GetParameters() const;  // basic parameters field
    std::string GetTitle() const;
    std::string GetWorkingFolder() const;
    bool GetCloseOnExit() const;
    // The NT 4.0 section's program and parameters in full Unicode; "" without that section.
    std::string GetNtCommand() const;

    bool HasSection(Section s) const { return m_present[s]; }
    std::uint32_t SectionOffset(Section s) const { return m_offsets[s]; }
    const std::string& Bytes() const { return m_data; }

    // Writes the image to the file named at creation, never leaving a truncated file; throws
    // std::runtime_error with the reason when it cannot.
    void Save() const;

private:
    void ParseHeadings();
    // A text kept as OEM in the basic section and as Unicode and ANSI in the NT 4.0 section (ntText).
    struct TTextField {
        std::uint32_t basic, basicSize, unicode, unicodeSize, ansi, ansiSize;
    };
    void WriteText(const TTextField& field, const std::string& text, const std::string& ntText);
    void WriteField(std::uint32_t offset, std::uint32_t size, const std::string& bytes);
    std::string ReadField(std::uint32_t offset, std::uint32_t size) const;  // up to the first 0 byte

    std::bitset<8> m_present;
    std::uint32_t m_offsets[8] = {};
    std::string m_fileName;
    std::string m_data;
};
