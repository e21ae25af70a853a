// ArchiveWriter: builds "CRES" version 2 resource archives in memory for the
// tests (the game ships none and has no writer of its own). Entries are laid
// out after the table in the order they were added; records can also be
// written exactly as given, to build damaged archives.
//
// Needs: zlib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ArchiveWriter {
public:
    // Positions of the header fields.
    static const size_t VERSION_AT = 4;
    static const size_t DATA_BASE_AT = 5;
    static const size_t COUNT_AT = 9;
    static const size_t HEADER_SIZE = 13;

    struct Record {
        std::string name;
        std::string stored; // the bytes as they lie in the file
        uint8_t flags = 0; // bit 0: stored is a zlib stream
        uint32_t unpackedSize = 0; // written only when bit 0 is set
    };

    ArchiveWriter& add(const std::string& name, const std::string& data);
    // A zlib stream of data, with its true unpacked size.
    ArchiveWriter& addCompressed(const std::string& name, const std::string& data);
    ArchiveWriter& addRecord(const Record& record);
    // Writes the data base as the end of the table and the offsets relative
    // to it, instead of a data base of 0 and absolute offsets.
    ArchiveWriter& relativeOffsets(bool on);

    std::string bytes() const;
    // Where record i starts inside bytes().
    size_t recordAt(size_t i) const;
    // Where the stored bytes of entry i start inside bytes().
    size_t dataAt(size_t i) const;

    static std::string compress(const std::string& data);
    static void putU32(std::string& bytes, size_t at, uint32_t value);

private:
    size_t tableEnd() const;

    std::vector<Record> records;
    bool relative = false;
};
