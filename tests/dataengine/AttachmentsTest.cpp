/*
 * Follows attached files and pictures from disk through encryption into an SQLite database file
 * and back. Files go through File2 and Files into table t9, pictures through Image and Images into
 * t8. A collection assigns the id when an object is set and writes it during save; reading first
 * fetches the raw row into one object and then initializes a second from it, which is where
 * decryption happens. Some tests go past the library and open the database file directly, to see
 * what is stored or to replace it. The fixture prepares database, keys and collections in that
 * order.
 */
#include "dataengine/File2.h"

#include "RecordTestDatabase.h"
#include "TestServices.h"
#include "common/UTF8Conversion.h"
#include "common/crypt/ZRCryptException.h"
#include "dataengine/AttachmentCipher.h"
#include "dataengine/DBSerializator.h"
#include "dataengine/Files.h"
#include "dataengine/Image.h"
#include "dataengine/Images.h"
#include "dataengine/OpenDatabase.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/ZipArchive.h"
#include "tests/support/HeapLimit.h"
#include "tests/support/TemporaryFolder.h"
#include "zrdb/ZRMaxIDDataSet.h"
#include "zrdb/ZRRecordCipher.h"
#include "zrdb/ZR_SQLT3_Connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using namespace dataengine;
using enginetest::makeSystemTime;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The content depends on the position alone, so a test can build the expected bytes again from the
// length instead of keeping them.
Bytes sample(size_t n)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>((i * 7919) >> 2);
    return bytes;
}

// A file that can't be opened gives an empty result, not an error.
Bytes readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

Bytes bytesOf(const zrcommon::ZRByteBuffer& buffer)
{
    return Bytes(buffer.data, buffer.data + buffer.length);
}

zrcommon::ZRByteBuffer bufferOf(const Bytes& bytes)
{
    return zrcommon::ZRByteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// A t9 row as the connection hands it over.
class LoadedFile : public File2 {
public:
    // Puts the blobs in directly, so tests can offer damaged content or an incomplete header to
    // File2::initialize without writing it to the database. \"data\" is the packed content and
    // \"data2\" the encrypted header.
    LoadedFile(const Bytes& packed, const zrcommon::ZRByteBuffer& header) : File2(FLAG_CONTENT)
    {
        updateFromBLOB(L"data", bufferOf(packed));
        updateFromBLOB(L"data2", header);
        setState(STATE_OK_LOADED);
    }
    using File2::initialize;
};

// A database file with every table, open, its attachment keys those of the test database.
class AttachmentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.setLocal(makeSystemTime(2026, 3, 5, 7, 4));
        path = folder.path() / "db.fwk";
        connection.createDatabase(zrplatform::fromFilePath(path), DBSerializator::getSchemaSQL());
        connection.initializeArchive(L"database password");
        // The cipher handed over here is the same object the tests use to decrypt stored columns
        // themselves.
        attachDatabase(connection, database.header, database.properties, {}, database.attachments);
        // Both collections draw their ids from the same counters.
        files.initialize(&counters);
        images.initialize(&counters);
    }
    // Runs before the members are destroyed, so the database is closed by the time its folder is
    // removed.
    void TearDown() override { connection.closeConnection(); }

    template <class Set>
    void save(Set& set)
    {
        connection.beginTransaction();
        std::list<zrdb::ZRSQLObject*> listed;
        set.getObjectsToUpdate(listed);
        // The second argument picks the direction: true writes the set, while the loading calls in
        // this file pass false.
        connection.query(set, true, L"", false);
        connection.endTransaction(true);
        set.markSaved();
    }

    // The columns of one stored row, read straight from the file.
    Bytes column(const char* table, const char* name, int id)
    {
        sqlite3* db = nullptr;
        // A second connection to the same file sees just what has been committed, so save has to
        // come before this. The bytes come back as stored, still encrypted.
        sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        const std::string sql = std::string("SELECT ") + name + " FROM " + table + " WHERE sql_id = " + std::to_string(id);
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        Bytes bytes;
        // No row for the id leaves the result empty, which the removal test relies on.
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 0));
            // The pointer from SQLite is valid until the statement is finalized, so the bytes are
            // copied before that.
            bytes.assign(data, data + sqlite3_column_bytes(statement, 0));
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return bytes;
    }

    void setColumn(const char* table, const char* name, int id, const Bytes& bytes)
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.string().c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        // Table and column names can't be bound as parameters and are put into the text; the
        // content is bound, so its bytes need no escaping.
        const std::string sql = std::string("UPDATE ") + table + " SET " + name + " = ? WHERE sql_id = " + std::to_string(id);
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        // SQLITE_STATIC makes SQLite use the vector without copying it, which holds because the
        // vector outlives the statement.
        sqlite3_bind_blob(statement, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        ASSERT_EQ(SQLITE_DONE, sqlite3_step(statement));
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    // The file with that id read with its content, as the item views load it.
    File2 loadWithContent(int id)
    {
        // This object receives the columns as they are stored. Unpacking and decrypting take place
        // when the second object is initialized from it.
        File2 row(File2::FLAG_CONTENT);
        connection.query(&row, false, id);
        File2 loaded(File2::FLAG_CONTENT);
        const DatabaseScope scope(connection);
        // A false result means that the header could not be used; damaged content arrives as a
        // ZRCryptException instead.
        if (!loaded.initialize(&row))
            throw std::runtime_error("the header did not read");
        return loaded;
    }

    // Goes the whole way from a file on disk to a committed row and returns its id. Each call
    // writes over in.bin, so a test that needs the earlier input must keep its own copy.
    int storeFile(const Bytes& plain)
    {
        writeFile(folder.path() / "in.bin", plain);
        File2 file(File2::FLAG_CONTENT);
        EXPECT_EQ(0, file.loadFromFile(zrplatform::fromFilePath(folder.path() / "in.bin")));
        const int id = files.set(&file);
        save(files);
        return id;
    }

    // Runs a shell command in the temporary folder; 0 means success. The tests that use it need
    // the zip and unzip tools on the machine.
    int run(const std::string& command) { return std::system(("cd '" + folder.path().string() + "' && " + command).c_str()); }

    enginetest::RecordTestDatabase database;
    enginetest::FixedClock clock;
    test::TestServices services;
    fwktest::TemporaryFolder folder;
    fs::path path;
    zrdb::ZR_SQLT3_Connection connection;
    // Declared before the two collections that are given its address, and so destroyed after them.
    zrdb::ZRMaxIDDataSet counters{L"t5"};
    Files files;
    Images images;
};

TEST_F(AttachmentsTest, FileRoundTripThroughADatabaseFile)
{
    const Bytes plain = sample(70001);
    const int id = storeFile(plain);

    const File2 loaded = loadWithContent(id);
    EXPECT_EQ(plain, Bytes(loaded.getData(), loaded.getData() + loaded.getSize()));
    EXPECT_EQ(70001, loaded.size);
    // The date is that of the fixed clock, not of the file on disk, which was written moments ago.
    EXPECT_EQ(enginetest::timeText(makeSystemTime(2026, 3, 5, 7, 4)), enginetest::timeText(loaded.creationDate));

    // Headers alone, as the collection loads them.
    Files headers;
    headers.initialize(&counters);
    connection.query(headers, false, L"", true);
    const auto* header = dynamic_cast<const File2*>(headers.get(id));
    ASSERT_NE(nullptr, header);
    // size comes from the header and tells the length of the original, while getSize counts the
    // content held in memory. The two differ for an object loaded without content.
    EXPECT_EQ(70001, header->size);
    EXPECT_EQ(0, header->getSize()) << "no content";
}

TEST_F(AttachmentsTest, StoredRowOfAFile)
{
    const Bytes plain = sample(1234);
    const int id = storeFile(plain);

    // "data2": the encrypted header.
    EXPECT_EQ(L"<file creationdate=\"31239278&amp;1039347712\" modificationdate=\"31239278&amp;1039347712\" "
              L"filesize=\"1234\"/>\n",
              database.attachments->decryptText(bufferOf(column("t9", "data2", id))));

    // "data": a ZIP archive under the attachment password, whose one entry is the encrypted file.
    writeFile(folder.path() / "row.zip", column("t9", "data", id));
    ASSERT_EQ(0, run("unzip -qq -P 'files key' row.zip"));
    zrcommon::ZRByteBuffer decrypted;
    // The entry is still encrypted after unzipping, so the content has two layers: it is encrypted
    // first and packed under the archive password second. Reading takes them off in the opposite
    // order.
    database.attachments->decrypt(bufferOf(readFile(folder.path() / "CompressedFile")), decrypted);
    EXPECT_EQ(plain, bytesOf(decrypted));
    EXPECT_EQ(0, run("unzip -Z1 row.zip | grep -qx CompressedFile"));

    // An archive the zip tool made from the encrypted file reads back the same.
    fs::remove(folder.path() / "row.zip");
    // Any packer will do as long as the entry name and the password agree, so rows don't depend on
    // the exact bytes the library's own packer writes.
    ASSERT_EQ(0, run("zip -qq -P 'files key' theirs.zip CompressedFile"));
    setColumn("t9", "data", id, readFile(folder.path() / "theirs.zip"));
    const File2 loaded = loadWithContent(id);
    EXPECT_EQ(plain, Bytes(loaded.getData(), loaded.getData() + loaded.getSize()));
}

TEST_F(AttachmentsTest, HeaderOnlyObjectLeavesTheContentAlone)
{
    const int id = storeFile(sample(500));
    const Bytes packed = column("t9", "data", id);
    Files headers;
    headers.initialize(&counters);
    connection.query(headers, false, L"", true);
    // A copy of an object that holds a header and no content. Changing its size and setting it
    // back marks the row for saving.
    File2 header = *dynamic_cast<const File2*>(headers.get(id));
    header.size = 7;
    headers.set(&header);
    // Made without the content flag, so the update it produces must leave out the data column. If
    // that column were named, saving a changed header would replace the stored content with
    // nothing.
    File2 probe(0);
    probe.initialize(headers.get(id));
    probe.setUpdated();
    std::wstring query;
    {
        const DatabaseScope scope(connection);
        probe.getUpdateQuery(query, true, false);
    }
    EXPECT_EQ(zrplatform::formatString(L"UPDATE t9 SET data2=?,sql_id=%d WHERE sql_id=%d", id, id), query);
    save(headers);
    // The packed bytes are compared as stored, so even packing the same content afresh would be
    // noticed.
    EXPECT_EQ(packed, column("t9", "data", id));
    EXPECT_EQ(7, loadWithContent(id).size);
}

TEST_F(AttachmentsTest, DamagedOrWronglyKeyedRowsRaiseCryptErrors)
{
    const Bytes plain = sample(3000);
    const int id = storeFile(plain);
    const Bytes packed = column("t9", "data", id);
    const zrcommon::ZRByteBuffer header = bufferOf(column("t9", "data2", id));
    Bytes altered = packed;
    // Flips a single bit in the middle of the archive and keeps its length.
    altered[packed.size() / 2] ^= 0x20;
    Bytes emptyEntry;
    {
        // A proper archive under the right password, but its entry has another name than the one
        // looked for.
        writeFile(folder.path() / "Other", sample(10));
        run("zip -qq -P 'files key' other.zip Other");
        emptyEntry = readFile(folder.path() / "other.zip");
    }
    // In order: the last 40 bytes cut off, which takes the end record of the archive with them,
    // then the flipped bit, the first 30 bytes alone, bytes that are no archive, and the archive
    // with the wrong entry.
    const Bytes cases[] = {Bytes(packed.begin(), packed.begin() + static_cast<long>(packed.size() - 40)), altered,
                           Bytes(packed.begin(), packed.begin() + 30), Bytes{1, 2, 3}, emptyEntry};
    for (const Bytes& data : cases) {
        // The header is intact in each case, so the exception must come from the content.
        LoadedFile row(data, header);
        File2 file(File2::FLAG_CONTENT);
        EXPECT_THROW(file.initialize(&row), zrcrypt::ZRCryptException) << data.size();
    }
    // After the keys change, earlier files no longer read; nothing re-encrypts them.
    attachDatabase(connection, database.header, database.properties, {}, std::make_shared<AttachmentCipher>(L"other"));
    EXPECT_THROW(loadWithContent(id), zrcrypt::ZRCryptException);

    // A header without one of its attributes fails the load.
    LoadedFile partial(packed, database.attachments->encryptText(L"<file creationdate=\"1&amp;2\" filesize=\"3\"/>"));
    File2 file(File2::FLAG_CONTENT);
    EXPECT_FALSE(file.initialize(&partial));
}

TEST_F(AttachmentsTest, AnEntryThatInflatesPastItsRowIsRefusedWithinTheRowsMemory)
{
    // A row of some 130 KB whose entry inflates to 32 MB, as a damaged or hostile file may hold.
    Bytes bomb(100000);
    // The fixed seed makes the archive the same on each run.
    std::mt19937 random(7);
    std::generate(bomb.begin(), bomb.end(), [&] { return static_cast<unsigned char>(random()); });
    bomb.resize(32u << 20, 0);
    const Bytes packed = zrplatform::ZipArchive::pack("CompressedFile", bomb.data(), bomb.size(),
                                                      database.attachments->getZipPassword());
    // Assigning an empty vector gives the 32 MB back, where clear would keep them reserved. This
    // has to happen before the limit below is set.
    bomb = Bytes();
    const int id = storeFile(sample(3000));
    // A valid header taken from a stored file of 3000 bytes, so the header can't be the cause of
    // the refusal.
    LoadedFile row(packed, bufferOf(column("t9", "data2", id)));
    File2 file(File2::FLAG_CONTENT);
    // The row is in memory already: with what reading it takes, less than four times the row in all.
    const fwktest::HeapLimit limit(3 * static_cast<long long>(packed.size()));
    EXPECT_THROW(file.initialize(&row), zrcrypt::ZRCryptException);
}

TEST_F(AttachmentsTest, LoadFromFileResults)
{
    writeFile(folder.path() / "empty.txt", Bytes());
    fs::create_directory(folder.path() / "dir");
    {
        std::ofstream huge(folder.path() / "huge.bin");
    }
    // 0x7FFFFFFF is 2147483647, the largest value of a signed 32-bit length; a file of this size
    // is already too large.
    fs::resize_file(folder.path() / "huge.bin", 0x7FFFFFFFull); // sparse: no disk space taken
    // 1 stands for a path that can't be read as a file, a folder included, 23 for an empty file
    // and 2 for one that is too large. After each of them the object stays empty.
    const struct {
        const char* name;
        int result;
    } cases[] = {{"missing.txt", 1}, {"dir", 1}, {"empty.txt", 23}, {"huge.bin", 2}};
    for (const auto& c : cases) {
        File2 file(0);
        EXPECT_EQ(c.result, file.loadFromFile(zrplatform::fromFilePath(folder.path() / c.name))) << c.name;
        EXPECT_EQ(0, file.flags);
        EXPECT_EQ(0, file.getSize());
        EXPECT_EQ(0, file.size);
    }
}

TEST_F(AttachmentsTest, SavedNamesStayInsideTheFolderAndNeverOverwrite)
{
    writeFile(folder.path() / "in.bin", sample(40));
    File2 file(File2::FLAG_CONTENT);
    ASSERT_EQ(0, file.loadFromFile(zrplatform::fromFilePath(folder.path() / "in.bin")));
    const fs::path target = folder.path() / "out";
    fs::create_directory(target);
    writeFile(target / "report.pdf", Bytes{1});
    writeFile(target / "report(1).pdf", Bytes{2});
    writeFile(target / "notes", Bytes{3});
    writeFile(target / "x", Bytes{4});
    writeFile(folder.path() / "outside.txt", Bytes{5});
    // The link points out of the folder. Writing through it would change outside.txt, so its name
    // has to count as taken.
    fs::create_symlink(folder.path() / "outside.txt", target / "link.txt");

    // Just the last part of a name is used, with slash and backslash both as separators. If
    // nothing usable remains, as for \"..\" or \"dir/\", the name becomes \"attachment\", and a
    // control character turns into an underscore. A taken name gets the first free number before
    // its extension. The files stay between cases, so the order matters: x exists, \"../x\"
    // becomes x(1) and \"/etc/x\" then becomes x(2). The split literal keeps the b from being read
    // as part of the hex escape.
    const struct {
        std::wstring name;
        const char* written;
    } cases[] = {
        {L"report.pdf", "report(2).pdf"}, {L"notes", "notes(1)"},   {L"../x", "x(1)"},
        {L"/etc/x", "x(2)"},              {L"a/b", "b"},            {L"..", "attachment"},
        {L"", "attachment(1)"},           {L".", "attachment(2)"},  {L"a\x01" L"b.txt", "a_b.txt"},
        {L"..\\..\\evil.txt", "evil.txt"}, {L"link.txt", "link(1).txt"}, {L"dir/", "attachment(3)"},
    };
    for (const auto& c : cases) {
        std::wstring written;
        ASSERT_EQ(0, file.saveToFolder(zrplatform::fromFilePath(target) + L"/", c.name, written))
            << zrcommon::toUTF8(c.name);
        EXPECT_EQ(zrplatform::fromFilePath(target / c.written), written);
        EXPECT_EQ(sample(40), readFile(zrplatform::toFilePath(written)));
    }
    EXPECT_EQ(Bytes{1}, readFile(target / "report.pdf"));
    EXPECT_EQ(Bytes{4}, readFile(target / "x"));
    EXPECT_EQ(Bytes{5}, readFile(folder.path() / "outside.txt"));
    // Five entries were there before, and each of the twelve cases added one.
    EXPECT_EQ(17, std::distance(fs::directory_iterator(target), fs::directory_iterator()));

    std::wstring written = L"old";
    // 3 means that there is no content to write, 2 that the file could not be written. In both
    // cases the old text in the result is cleared, so a caller can't mistake it for a written
    // path.
    EXPECT_EQ(3, File2(File2::FLAG_CONTENT).saveToFolder(zrplatform::fromFilePath(target), L"a", written));
    EXPECT_EQ(2, file.saveToFolder(zrplatform::fromFilePath(folder.path() / "no such folder"), L"a", written));
    EXPECT_EQ(L"", written);
}

TEST_F(AttachmentsTest, PictureTypes)
{
    // The type follows from the extension alone, in either case; the bytes written here are no
    // pictures. Of the JPEG spellings just jpg is accepted. The stored type and the decoder's code
    // number the formats differently: jpg is 4 and 3, png is 2 and 4, gif is 3 and 2.
    const struct {
        const char* name;
        bool accepted;
        int type;
        int decoderCode;
    } cases[] = {
        {"photo.JPG", true, 4, 3}, {"photo.jpeg", false, 0, 0}, {"photo.Jpe", false, 0, 0}, {"a.bmp", true, 1, 1},
        {"a.png", true, 2, 4},     {"a.gif", true, 3, 2},      {"a.tif", false, 0, 0},    {"noext", false, 0, 0},
    };
    for (const auto& c : cases) {
        writeFile(folder.path() / c.name, sample(33));
        Image image;
        EXPECT_EQ(c.accepted, image.loadFromFile(zrplatform::fromFilePath(folder.path() / c.name))) << c.name;
        EXPECT_EQ(c.type, image.type) << c.name;
        EXPECT_EQ(c.decoderCode, image.getCxImageType()) << c.name;
        EXPECT_EQ(33, image.getSize()) << "the content is taken either way";
        EXPECT_TRUE(image.isNew());
    }
    Image missing;
    EXPECT_FALSE(missing.loadFromFile(zrplatform::fromFilePath(folder.path() / "gone.png")));
    EXPECT_EQ(nullptr, missing.getData());
    EXPECT_FALSE(missing.saveToFile(zrplatform::fromFilePath(folder.path() / "never.png")));
}

TEST_F(AttachmentsTest, PictureRoundTripAndRemoval)
{
    std::vector<int> ids;
    // The lengths lie around the step of 15 bytes by which the stored size grows, and include an
    // empty picture.
    for (const size_t n : {size_t{0}, size_t{14}, size_t{15}, size_t{4000}}) {
        writeFile(folder.path() / "p.png", sample(n));
        Image image;
        ASSERT_TRUE(image.loadFromFile(zrplatform::fromFilePath(folder.path() / "p.png")));
        ids.push_back(images.set(&image));
    }
    save(images);
    for (size_t i = 0; i < ids.size(); ++i) {
        const size_t n = std::vector<size_t>{0, 14, 15, 4000}[i];
        // The stored size follows from the length alone, so pictures are encrypted but not
        // compressed: 0 and 14 bytes take 46, 15 take 61, and 4000 take 266 * 15 + 46 = 4036.
        EXPECT_EQ(15 * (n / 15) + 46, column("t8", "data", ids[i]).size()) << n;
        Image row;
        connection.query(&row, false, ids[i]);
        Image loaded;
        const DatabaseScope scope(connection);
        ASSERT_TRUE(loaded.initialize(&row));
        EXPECT_EQ(sample(n), Bytes(loaded.getData(), loaded.getData() + loaded.getSize())) << n;
        EXPECT_EQ(Image::TYPE_PNG, loaded.type);
        ASSERT_TRUE(loaded.saveToFile(zrplatform::fromFilePath(folder.path() / "back.png")));
        EXPECT_EQ(sample(n), readFile(folder.path() / "back.png"));
    }

    // Pictures that were never loaded are removed by id at the next save.
    Images fresh;
    fresh.initialize(&counters);
    // An empty list must leave nothing to save.
    fresh.deleteImages({});
    EXPECT_EQ(0, fresh.countItemsToSave());
    // This collection has loaded no rows, so the removal has to work from the ids alone. The
    // picture between the two must survive it.
    fresh.deleteImages({ids[1], ids[3]});
    save(fresh);
    EXPECT_TRUE(column("t8", "data", ids[1]).empty());
    EXPECT_TRUE(column("t8", "data", ids[3]).empty());
    EXPECT_FALSE(column("t8", "data", ids[2]).empty());
}

// Attachments are keyed by the same rule as the records, so one password opens both.
TEST(AttachmentCipher, KeysAsTheRecordsDo)
{
    // The accented letter and the character beyond the 16-bit range make sure that both ciphers
    // turn a password into bytes in the same way; a plain ASCII password would hide a difference.
    const std::wstring password = L"p\u00e4ss \U0001F600";
    EXPECT_EQ(L"note", AttachmentCipher(password).decryptText(zrdb::ZRRecordCipher(password).encrypt(L"note")));
}

} // namespace
