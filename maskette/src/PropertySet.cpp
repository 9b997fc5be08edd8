/*
 * Keeps an ordered list of named values and turns it into a binary block and back. Lookups compare
 * names case-insensitively and take the first match. Write drops a value equal to its fallback,
 * and Add appends without looking for duplicates. ToBytes writes an 8-byte header (magic, total
 * length) and then one 4-byte-aligned entry per value: type, name length, name hash, link, the
 * lower-cased UTF-16 name and the value. Each link is the entry's padded length, except on the
 * last entry, where it is minus that entry's offset from the first. FromBytes follows these links
 * and throws BadSet, with a byte offset, at the first one that does not fit.
 */
#include "masklib/PropertySet.h"

#include "ValueStream.h"

namespace masklib {

namespace {

// Every serialized set starts with this word, and FromBytes refuses any block that does not.
constexpr std::uint32_t kSetMagic = 0x0000B293;

// FNV-1a (32-bit) over the bytes of the lower-case UTF-16LE name.
std::uint32_t NameHash(const QString& name) {
    // 2166136261 and 16777619 are the 32-bit FNV offset basis and prime; each byte is XORed in
    // before the multiply.
    std::uint32_t h = 2166136261u;
    for (const QChar c : name.toLower()) {
        const char16_t u = c.unicode();
        // Each UTF-16 code unit is fed as its low byte and then its high byte. For example, "A" is
        // lowered to 0x0061 and hashes the bytes 0x61, 0x00.
        for (const std::uint8_t byte :
             {static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)}) {
            h ^= byte;
            h *= 16777619u;
        }
    }
    return h;
}

}  // namespace

// Linear scan that returns the first entry whose name matches ignoring case. A later duplicate
// added with Add is never found. The pointer points into entries_, so a later Add may leave it
// dangling.
const Value* PropertySet::Find(const QString& name) const {
    for (const Entry& e : entries_) {
        if (e.Name.compare(name, Qt::CaseInsensitive) == 0) {
            return &e.Val;
        }
    }
    return nullptr;
}

Value PropertySet::Read(const QString& name, const Value& fallback) const {
    const Value* v = Find(name);
    return v ? *v : fallback;
}

// A value equal to its fallback is not stored, so reading it back with the same fallback gives the
// same result. Write never removes or replaces an entry that is already there.
void PropertySet::Write(const QString& name, const Value& value, const Value& fallback) {
    if (!ValuesEqual(value, fallback)) {
        Add(name, value);
    }
}

void PropertySet::Add(const QString& name, const Value& value) {
    entries_.push_back(Entry{name, value});
}

namespace {

// Magic and total length, four bytes each.
constexpr qsizetype kHeaderBytes = 8;
// Type (2), name length (2), hash (4) and link (4).
constexpr qsizetype kEntryHeaderBytes = 12;

// Rounds up to a multiple of 4. For example, 13 and 16 both give 16.
qsizetype RoundUp4(qsizetype n) {
    return (n + 3) & ~qsizetype{3};
}

}  // namespace

QByteArray PropertySet::ToBytes() const {
    QByteArray out;
    ByteSink sink(out);
    sink.U32(kSetMagic);
    sink.U32(0);  // total length, filled in below
    // Offset of the first entry, always 8; the last entry's link is measured from here.
    const qsizetype first = out.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // Names are stored lower-cased, so FromBytes returns lower-case names whatever case they
        // were added with.
        const QString name = e.Name.toLower();
        const qsizetype start = out.size();
        sink.U16(static_cast<std::uint16_t>(TypeOf(e.Val)));
        sink.U16(static_cast<std::uint16_t>(name.size()));
        sink.U32(NameHash(name));
        sink.U32(0);  // link, filled in below
        sink.Utf16(name);
        WriteValue(sink, e.Val);
        // Pads the entry with zeros to a multiple of 4. For example, a 12-byte header, a
        // 2-character name (4 bytes) and a 6-byte value make 22 bytes, so 2 zero bytes are
        // appended and the length is 24.
        const qsizetype length = RoundUp4(out.size() - start);
        out.append(length - (out.size() - start), '\0');
        const bool last = i + 1 == entries_.size();
        // For entries at offsets 8, 32 and 56, the links are 24, 24 and -(56-8) = -48. A set with
        // one entry gets link 0.
        const auto link = static_cast<std::int32_t>(last ? -(start - first) : length);
        // The link field sits after type, name length and hash, 8 bytes into the entry.
        PatchU32(out, start + 8, static_cast<std::uint32_t>(link));
    }
    // The total length counts the header too, so an empty set is exactly 8 bytes.
    PatchU32(out, 4, static_cast<std::uint32_t>(out.size()));
    return out;
}

// Reverses ToBytes. Bytes after the header's total length are ignored, and an empty set (total 8)
// returns with no entries.
PropertySet PropertySet::FromBytes(const QByteArray& bytes) {
    if (bytes.size() < kHeaderBytes) {
        throw BadSet(
            QStringLiteral("it is %1 bytes long, shorter than its 8-byte header").arg(bytes.size()),
            0);
    }
    ByteSource head(bytes, 0, kHeaderBytes);
    const std::uint32_t magic = head.U32();
    if (magic != kSetMagic) {
        throw BadSet(QStringLiteral("it does not start with the magic number 0x0000B293 (found "
                                    "0x%1)")
                         .arg(magic, 8, 16, QLatin1Char('0')),
                     0);
    }
    const std::uint32_t total = head.U32();
    // The total must cover at least the header and no more than the bytes given.
    if (total < kHeaderBytes || total > static_cast<std::uint64_t>(bytes.size())) {
        throw BadSet(QStringLiteral("its header gives a length of %1 bytes, but %2 bytes are there")
                         .arg(total)
                         .arg(bytes.size()),
                     4);
    }
    const auto end = static_cast<qsizetype>(total);
    PropertySet set;
    const qsizetype first = kHeaderBytes;
    qsizetype pos = first;
    while (pos < end) {
        if (end - pos < kEntryHeaderBytes) {
            throw BadSet(QStringLiteral("an entry header runs past the end of the set"), pos);
        }
        // The entry reader is bounded by the set's end first, then narrowed to the entry once the
        // link is known.
        ByteSource entry(bytes, pos, end);
        const std::uint16_t type = entry.U16();
        const std::uint16_t nameLength = entry.U16();
        entry.U32();  // hash, not checked
        const auto link = static_cast<std::int32_t>(entry.U32());
        // A link of zero or less marks the last entry. A lone entry at offset 8 must have link 0.
        const bool last = link <= 0;
        // The last entry may run up to the set's end; its padding is not checked.
        qsizetype entryEnd = end;
        if (last) {
            // The back link must equal the entry's distance from the first entry, as ToBytes
            // writes it.
            if (-static_cast<qsizetype>(link) != pos - first) {
                throw BadSet(QStringLiteral("the last entry's link %1 does not point back to the "
                                            "first entry")
                                 .arg(link),
                             pos + 8);
            }
        } else {
            // A forward link must be 4-aligned, cover at least the entry header, and stay within
            // the set.
            if (link % 4 != 0 || link < kEntryHeaderBytes || link > end - pos) {
                throw BadSet(QStringLiteral("an entry's link %1 does not fit the set").arg(link),
                             pos + 8);
            }
            entryEnd = pos + link;
        }
        entry.Limit(entryEnd);
        const QString name = entry.Utf16(nameLength, "the entry's name");
        Value value = ReadValue(entry, type, name);
        // The value must end where its link says, after rounding up to 4, so a truncated or
        // overlong value is refused.
        if (!last && RoundUp4(entry.Position() - pos) != link) {
            throw BadSet(QStringLiteral("entry \"%1\" is %2 bytes long, but its link says %3")
                             .arg(name)
                             .arg(entry.Position() - pos)
                             .arg(link),
                         pos + 8);
        }
        set.entries_.push_back(Entry{name, std::move(value)});
        if (last) {
            return set;
        }
        pos = entryEnd;
    }
    // Reached when the links walk exactly to the end without marking a last entry. Only an empty
    // set may do that.
    if (!set.entries_.empty()) {
        throw BadSet(QStringLiteral("it ends without a last entry"), end);
    }
    return set;
}

}  // namespace masklib
