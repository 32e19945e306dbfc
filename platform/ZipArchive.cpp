/*
 * Builds and reads a ZIP archive in memory through libzip. pack writes one entry into a growing
 * buffer source, closes the archive, then reads the finished bytes back from that source. extract
 * opens the caller's bytes, finds the entry by name, checks its stated size against the limit and
 * lets readEntry inflate it. Both take the password as raw bytes, so wide text has to go through
 * ansiPassword first. The fail helpers turn a libzip error into a ZipException and release the
 * object they were given.
 */
#include "platform/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace zrplatform {

namespace {

// The message is copied before zip_error_fini, since the text from zip_error_strerror can belong
// to the error object.
[[noreturn]] void fail(const char* what, zip_error_t* error)
{
    const std::string text = std::string(what) + ": " + zip_error_strerror(error);
    zip_error_fini(error);
    throw ZipException(text);
}

// Takes over an archive that is still open: zip_discard frees it without writing, and the text of
// zip_strerror with it, hence the copy first. It must not be called once zip_close has succeeded.
[[noreturn]] void fail(const char* what, zip_t* archive)
{
    const std::string text = std::string(what) + ": " + zip_strerror(archive);
    zip_discard(archive);
    throw ZipException(text);
}

// Code page 1252's characters 0x80 to 0x9F; 0 where the page has none.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Code points below 0x80 and from 0xA0 to 0xFF keep their value. The rest are looked up by
// position: 0x20AC at index 0 gives 0x80, 0x2022 at index 21 gives 0x95.
char toWindows1252(wchar_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kWindows1252High[i] != 0 && static_cast<wchar_t>(kWindows1252High[i]) == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

// An empty password means an archive without encryption.
const char* passwordOrNull(const std::string& password)
{
    return password.empty() ? nullptr : password.c_str();
}

// Reads the whole entry into `bytes`, which grow with what inflates and never past the stated size: a size
// claimed by damaged data costs nothing until the data is there. What is wrong with the entry, else empty.
std::string readEntry(zip_file_t* file, zip_uint64_t stated, std::vector<unsigned char>& bytes)
{
    unsigned char chunk[16384];
    for (;;) {
        // Reading on to the end lets the library check the CRC.
        const zip_int64_t read = zip_fread(file, chunk, sizeof chunk);
        if (read < 0)
            return std::string("the entry is damaged: ") + zip_error_strerror(zip_file_get_error(file));
        if (read == 0)
            return bytes.size() == stated ? std::string() : "the entry is shorter than stated";
        const auto count = static_cast<zip_uint64_t>(read);
        // Earlier passes kept bytes.size() at or below stated, so this unsigned subtraction cannot
        // wrap.
        if (count > stated - bytes.size())
            return "the entry is longer than stated";
        // Capacity doubles but the request is capped at the stated size. With 40000 bytes stated
        // and full chunks, the requests are 16384, 32768 and then 40000 rather than 65536.
        if (bytes.size() + count > bytes.capacity())
            bytes.reserve(static_cast<size_t>(std::min<zip_uint64_t>(stated, std::max<zip_uint64_t>(bytes.capacity() * 2, bytes.size() + count))));
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
}

} // namespace

std::string ZipArchive::ansiPassword(const std::wstring& password)
{
    std::string bytes;
    bytes.reserve(password.size());
    for (const wchar_t c : password)
        bytes += toWindows1252(c);
    return bytes;
}

std::vector<unsigned char> ZipArchive::pack(const std::string& entryName, const void* data, size_t size,
                                            const std::string& password, int level)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target)
        fail("cannot create the archive", &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        // A failed open leaves the source with the caller; a successful one hands it to the
        // archive.
        zip_source_free(target);
        fail("cannot create the archive", &error);
    }
    zip_error_fini(&error);
    // The buffer outlives the archive: the finished bytes are read from it after closing.
    zip_source_keep(target);
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> keep(target, zip_source_free);

    // The final 0 leaves ownership of data with the caller. libzip does not copy it but reads it
    // during zip_close, so the buffer must stay valid until then.
    zip_source_t* entry = zip_source_buffer(archive, data, size, 0);
    if (!entry)
        fail("cannot add the entry", archive);
    const zip_int64_t index = zip_file_add(archive, entryName.c_str(), entry, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive owns the entry source only once zip_file_add succeeds.
        zip_source_free(entry);
        fail("cannot add the entry", archive);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, level < 0 ? 0 : static_cast<zip_uint32_t>(level)) < 0)
        fail("cannot set the compression", archive);
    if (!password.empty() && zip_file_set_encryption(archive, at, ZIP_EM_TRAD_PKWARE, password.c_str()) < 0)
        fail("cannot set the encryption", archive);
    // Compression and encryption happen here. On failure the archive stays open, so fail can still
    // read its error and discard it; on success the handle is gone and target is kept alive by
    // keep.
    if (zip_close(archive) < 0)
        fail("cannot write the archive", archive);

    zip_stat_t stat;
    if (zip_source_open(target) < 0)
        fail("cannot read the archive", zip_source_error(target));
    std::vector<unsigned char> bytes;
    if (zip_source_stat(target, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
        bytes.resize(stat.size);
    const zip_int64_t read = zip_source_read(target, bytes.data(), bytes.size());
    zip_source_close(target);
    if (read < 0 || static_cast<zip_uint64_t>(read) != bytes.size())
        throw ZipException("cannot read the archive");
    return bytes;
}

std::optional<std::vector<unsigned char>> ZipArchive::extract(const void* data, size_t size, const std::string& entryName,
                                                              const std::string& password, uint64_t maxSize)
{
    // The library takes no bytes for a new, empty archive; stored data of no bytes is no archive.
    if (size == 0)
        throw ZipException("cannot open the archive: no data");
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (!source)
        fail("cannot open the archive", &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_source_free(source);
        fail("cannot open the archive", &error);
    }
    zip_error_fini(&error);

    const zip_int64_t index = zip_name_locate(archive, entryName.c_str(), 0);
    if (index < 0) {
        zip_discard(archive);
        return std::nullopt;
    }
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
        fail("cannot read the entry", archive);
    // Checked before anything is inflated; a size equal to maxSize passes.
    if (stat.size > maxSize) {
        zip_discard(archive);
        throw ZipException("the entry is larger than allowed");
    }
    zip_file_t* file = zip_fopen_index_encrypted(archive, static_cast<zip_uint64_t>(index), 0, passwordOrNull(password));
    if (!file)
        fail("cannot open the entry", archive);
    std::vector<unsigned char> bytes;
    std::string problem;
    // Growing bytes can throw, and the libzip handles have no destructors, so they are closed
    // before the exception goes on.
    try {
        problem = readEntry(file, stat.size, bytes);
    } catch (...) {
        zip_fclose(file);
        zip_discard(archive);
        throw;
    }
    zip_fclose(file);
    zip_discard(archive);
    if (!problem.empty())
        throw ZipException(problem);
    return bytes;
}

} // namespace zrplatform
