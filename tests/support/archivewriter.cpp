/*
 * Builds "CRES" resource archives in memory for tests: add, addCompressed and addRecord queue
 * records, and bytes() lays out a 13-byte header, then one table record per entry, then every
 * entry's stored bytes in the same order. recordSize, recordAt, dataAt and tableEnd all derive
 * positions from the queued records, so they match what bytes() writes as long as no record
 * changes in between. putU32 patches a built archive in place, which lets a test damage chosen
 * fields.
 */
#include "support/archivewriter.h"

#include <zlib.h>

namespace {

void appendU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

// A record holds a u32 offset, a u32 stored size, a flags byte and a u32 name length, which makes
// 13 bytes; bit 0 adds the u32 unpacked size. A plain record named "ab" therefore takes 15 bytes.
size_t recordSize(const ArchiveWriter::Record& r) { return ((r.flags & 1) ? 17 : 13) + r.name.size(); }

} // namespace

ArchiveWriter& ArchiveWriter::add(const std::string& name, const std::string& data)
{
    Record r;
    r.name = name;
    r.stored = data;
    return addRecord(r);
}

ArchiveWriter& ArchiveWriter::addCompressed(const std::string& name, const std::string& data)
{
    Record r;
    r.name = name;
    r.stored = compress(data);
    r.flags = 1;
    r.unpackedSize = uint32_t(data.size());
    return addRecord(r);
}

ArchiveWriter& ArchiveWriter::addRecord(const Record& record)
{
    records.push_back(record);
    return *this;
}

ArchiveWriter& ArchiveWriter::relativeOffsets(bool on)
{
    relative = on;
    return *this;
}

size_t ArchiveWriter::tableEnd() const
{
    size_t at = HEADER_SIZE;
    for (const Record& r : records)
        at += recordSize(r);
    return at;
}

size_t ArchiveWriter::recordAt(size_t i) const
{
    size_t at = HEADER_SIZE;
    // The loop stops at records.size(), so an index past the end gives the position just after the
    // last record, which equals tableEnd().
    for (size_t k = 0; k < i && k < records.size(); ++k)
        at += recordSize(records[k]);
    return at;
}

size_t ArchiveWriter::dataAt(size_t i) const
{
    size_t at = tableEnd();
    for (size_t k = 0; k < i && k < records.size(); ++k)
        at += records[k].stored.size();
    return at;
}

std::string ArchiveWriter::bytes() const
{
    // With one plain record "ab", the table ends at 13 + 15 = 28 and the entry's data starts at
    // 28. Relative mode writes a base of 28 and an offset of 0; absolute mode writes a base of 0
    // and an offset of 28.
    const size_t base = relative ? tableEnd() : 0;
    std::string out("CRES");
    out.push_back(char(2));
    appendU32(out, uint32_t(base));
    appendU32(out, uint32_t(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        appendU32(out, uint32_t(dataAt(i) - base));
        appendU32(out, uint32_t(r.stored.size()));
        out.push_back(char(r.flags));
        if (r.flags & 1)
            appendU32(out, r.unpackedSize);
        appendU32(out, uint32_t(r.name.size()));
        out += r.name;
    }
    for (const Record& r : records)
        out += r.stored;
    return out;
}

std::string ArchiveWriter::compress(const std::string& data)
{
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    // If zlib fails, the stored bytes become an empty string.
    if (::compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
            data.size(), Z_BEST_COMPRESSION)
        != Z_OK)
        return std::string();
    out.resize(size);
    return out;
}

// Writes the value little-endian, in the same byte order as appendU32, over four bytes that
// already exist.
void ArchiveWriter::putU32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}
