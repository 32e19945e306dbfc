/*
 * Reads a database in the older single-file format into the open data. The header block comes
 * first and its version picks the path for the rest: one XML document for the whole content, or,
 * for version 1.0, separate records with a count before each group. Both paths empty the forms and
 * items, then fill the forms before the items and report progress as they go. Results are 0 or a
 * code; exceptions raised while the records are read become codes in readRecords. What was read
 * before a failure stays in the data.
 */
#include "dataengine/OlderFormatReader.h"

#include <tinyxml.h>

#include <cstring>
#include <utility>

#include "common/UTF8Conversion.h"
#include "common/ZRException.h"
#include "common/ZRLog.h"
#include "common/crypt/AES_PHM_Format.h"
#include "common/crypt/ZRArchive.h"
#include "common/crypt/ZRCryptException.h"
#include "dataengine/Data.h"
#include "dataengine/FileHeader.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserEntity.h"
#include "dataengine/ValueParsing.h"
#include "platform/CArchiveException.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"

namespace dataengine {

namespace {

constexpr int LOG_ERROR = 10002;
constexpr int RESULT_READ_FAILED = 2;
constexpr int RESULT_BAD_RECORDS = 13;
constexpr int RESULT_STOPPED = 15;
// The least a counted record takes: its length and the shortest message.
constexpr uint64_t MIN_RECORD_BYTES = 4 + zrcrypt::aesphm::MIN_MESSAGE_LENGTH;

// Puts the value together byte by byte, so the machine's own byte order does not matter: 01 02 00
// 00 gives 0x0201, which is 513. The vector must hold at least four bytes.
int32_t littleEndian(const std::vector<unsigned char>& bytes)
{
    uint32_t value = 0;
    // The index runs from 3 down to 0. It is tested before it is lowered, because an unsigned
    // index is never below zero.
    for (size_t i = 4; i-- > 0;)
        value = (value << 8) | bytes[i];
    return static_cast<int32_t>(value);
}

// Bounds a count by the bytes that are left before a loop relies on it. A negative count is
// refused ahead of the cast, which would make it huge, and dividing avoids the overflow that
// multiplying the count could bring.
bool fitsRecords(int count, uint64_t left)
{
    return count >= 0 && static_cast<uint64_t>(count) <= left / MIN_RECORD_BYTES;
}

} // namespace

OlderFormatReader::OlderFormatReader(Data& data, zrplatform::CFile& file) : m_Data(data), m_File(file) {}

int OlderFormatReader::read()
{
    // The archive reads on from the file's current position, so the rewind has to come before it.
    m_File.SeekToBegin();
    zrcrypt::ZRArchive archive(&m_File, zrplatform::CArchive::load, 4096);
    DBSerializator& serializator = m_Data.getSerializator();
    // The block is read into a copy, so a failure leaves the serializator's own header as it was.
    FileHeader header(serializator.getFileHeader());
    int result = header.serializeBlock(archive);
    if (result != 0)
        return result;
    // readRecords chooses the format by the version in this header, so it has to be in place
    // before that call.
    serializator.setFileHeader(header);
    {
        // The records read with this database's header, properties and forms.
        const DatabaseScope scope(*m_Data.getConnection());
        result = readRecords(archive);
    }
    // Neither record format fills the resource items here, so an empty set gets the defaults,
    // whatever the result was.
    if (serializator.getResourceItemSet().size() == 0)
        serializator.getResourceItemSet().addDefaultItems();
    archive.Close();
    return result;
}

int OlderFormatReader::readRecords(zrcrypt::ZRArchive& archive)
{
    m_Data.setTotal(0);
    m_nCounter = 0;
    m_nProgressTotal = 0;
    try {
        // The key is needed before the first encrypted text is taken from the archive.
        archive.setPassword(m_Data.getPassword());
        if (m_Data.getSerializator().getFileHeader().getFileVersionText() == L"1.0")
            return serializeOlderFormatV1(archive);
        return serializeOlderFormat(archive);
    } catch (const zrplatform::CArchiveException&) {
        // A length that runs past the end of the file.
        ZRLogPrint(LOG_ERROR, "The file %s ends inside a record.", zrcommon::toUTF8(m_File.GetFilePath()).c_str());
        return RESULT_BAD_RECORDS;
    } catch (const zrcommon::ZRException& e) {
        ZRLogPrint(LOG_ERROR, "%s", zrcommon::toUTF8(e.message).c_str());
    } catch (const zrcrypt::ZRCryptException& e) {
        ZRLogPrint(LOG_ERROR, "%s", e.what());
    } catch (const zrplatform::CFileException& e) {
        ZRLogPrint(LOG_ERROR, "%s", e.what());
    }
    // Reached only from the handlers that log and fall through; a file that ends too early has
    // already returned its own code.
    return RESULT_READ_FAILED;
}

int OlderFormatReader::serializeOlderFormat(zrcrypt::ZRArchive& archive)
{
    DBSerializator& serializator = m_Data.getSerializator();
    serializator.getEntityDefs().clear();
    serializator.getUserDataSet().clear();

    std::wstring text;
    // The whole document is a single string of the archive, so it is in memory in full before any
    // part is looked at.
    archive >> text;
    TiXmlDocument document;
    if (!parseOlderDocument(text, document) || !document.RootElement())
        return RESULT_BAD_RECORDS;
    const TiXmlElement* root = document.RootElement();
    // Each part is converted once, on its way to its reader; the records one by one, so that the whole
    // document is never held twice.
    const auto part = [root](const char* name) {
        return zrplatform::XMLNode::fromTinyXml(root->FirstChildElement(name));
    };

    const zrplatform::XMLNode data = part("data");
    if (data.isEmpty())
        return RESULT_BAD_RECORDS;
    readOlderFormatHeader(data); // an incomplete header still lets the records be read
    reportRecordRead();

    const zrplatform::XMLNode properties = part("properties");
    if (properties.isEmpty() || !serializator.setPropertiesFromXml(properties))
        return RESULT_BAD_RECORDS;

    // Categories are required from major version 2 on. A version such as 1.1 also comes this way
    // and is read without them.
    if (serializator.getFileHeader().getFileMajorVersion() > 1) {
        const zrplatform::XMLNode categories = part("categories");
        if (categories.isEmpty() || !serializator.getCategories().fromXML(categories))
            return RESULT_BAD_RECORDS;
    }

    const TiXmlElement* forms = root->FirstChildElement("entity_definitions");
    if (!forms)
        return RESULT_BAD_RECORDS;
    int result = readElements<Entity>(forms, serializator.getEntityDefs());
    if (result != 0)
        return result;

    const TiXmlElement* items = root->FirstChildElement("user_data");
    if (!items)
        return RESULT_BAD_RECORDS;
    result = readElements<UserEntity>(items, serializator.getUserDataSet());
    if (result != 0)
        return result;

    reportDone();
    return 0;
}

int OlderFormatReader::serializeOlderFormatV1(zrcrypt::ZRArchive& archive)
{
    DBSerializator& serializator = m_Data.getSerializator();
    Properties properties = *serializator.getProperties();
    properties.serialize(archive);
    // Stored before the header is read, because readOlderFormatHeader starts from a copy of the
    // stored properties and would otherwise build on the former ones.
    serializator.setProperties(std::move(properties));

    serializator.getEntityDefs().clear();
    serializator.getUserDataSet().clear();
    std::wstring text;
    archive >> text;
    const std::optional<zrplatform::XMLNode> header = parseOlderRecord(text);
    // Here an incomplete header ends the reading, unlike in serializeOlderFormat.
    if (!header || !readOlderFormatHeader(*header))
        return RESULT_BAD_RECORDS;
    reportRecordRead();

    int result = readCounted<Entity>(archive, serializator.getEntityDefs());
    if (result != 0)
        return result;
    result = readCounted<UserEntity>(archive, serializator.getUserDataSet());
    if (result != 0)
        return result;

    reportDone();
    return 0;
}

template <class Record>
int OlderFormatReader::readElements(const TiXmlElement* parent, zrdb::ZRSQLObjectDataSet& set)
{
    // Elements only: the white space between them is no record.
    for (const TiXmlElement* child = parent->FirstChildElement("entity"); child; child = child->NextSiblingElement()) {
        // Asked before each record, so a stop falls between two records and never inside one.
        if (m_Data.getUpdateThread().isTerminating())
            return RESULT_STOPPED;
        // With parentheses in place of the braces this line would declare a function.
        Record record{std::wstring()};
        if (!record.fromXML(zrplatform::XMLNode::fromTinyXml(child), RecordFormat::olderFile))
            return RESULT_BAD_RECORDS;
        set.set(&record);
        reportRecordRead();
    }
    return 0;
}

template <class Record>
int OlderFormatReader::readCounted(zrcrypt::ZRArchive& archive, zrdb::ZRSQLObjectDataSet& set)
{
    // The count has already been held against the bytes left in the file, so a damaged one cannot
    // start a runaway loop.
    const std::optional<int> count = readCount(archive);
    if (!count)
        return RESULT_BAD_RECORDS;
    for (int i = 0; i < *count; ++i) {
        if (m_Data.getUpdateThread().isTerminating())
            return RESULT_STOPPED;
        Record record{std::wstring()};
        record.serializeArchive(archive);
        set.set(&record);
        reportRecordRead();
    }
    return 0;
}

// Fills a copy of the properties and stores it only when all four values are there, so a false
// leaves the stored ones unchanged. The progress total is set as soon as items_count is read, even
// if the guid then turns out to be missing.
bool OlderFormatReader::readOlderFormatHeader(const zrplatform::XMLNode& element)
{
    Properties properties = *m_Data.getSerializator().getProperties();
    int number = 0;
    const std::optional<std::wstring> maxId = childNodeText(element, L"max_id");
    if (!maxId || !tryParseCount(*maxId, number))
        return false;
    properties.max_id = static_cast<unsigned>(number);
    const std::optional<std::wstring> creationDate = childNodeText(element, L"creation_date");
    if (!creationDate)
        return false;
    properties.creation_date = *creationDate;
    const std::optional<std::wstring> itemsCount = childNodeText(element, L"items_count");
    if (!itemsCount || !tryParseCount(*itemsCount, number))
        return false;
    m_nProgressTotal = number;
    m_Data.setTotal(number);
    std::optional<std::wstring> guid = childNodeText(element, L"database_guid");
    if (!guid)
        return false;
    properties.database_guid = std::move(*guid);
    m_Data.getSerializator().setProperties(std::move(properties));
    return true;
}

// Counts were written as plain 4-byte integers, and by some writers as the archive's encrypted decimal text;
// both are read, since a reader of one form refuses the other's files and their data with them.
// The plain form holds when its first record opens with this file's key (or when it counts nothing): a
// message that opens by chance does not occur, so the two forms are never mistaken for each other.
std::optional<int> OlderFormatReader::readCount(zrcrypt::ZRArchive& archive)
{
    const uint64_t left = archive.GetBytesLeft();
    if (left < 4)
        return std::nullopt;
    // The archive reads ahead into its buffer, so the file's own position is no guide to the next
    // unread byte. Its offset is the length less what is left: 9000 left of 10000 bytes means
    // offset 1000.
    const uint64_t at = m_File.GetLength() - left;
    // Only peeked at, because reading it through the archive would use up bytes that the encrypted
    // form still needs.
    const int32_t value = littleEndian(peek(at, 4));
    if (isPlainCount(archive, at, left, value)) {
        int32_t count = 0;
        // The cast selects the base class's operator for a plain integer, and this read takes the
        // four bytes that were so far only looked at.
        static_cast<zrplatform::CArchive&>(archive) >> count;
        return count;
    }
    std::wstring text;
    archive >> text;
    int count = 0;
    // Checked after the text has been taken, so only the bytes that follow the count are held
    // against it.
    if (!tryParseCount(text, count) || !fitsRecords(count, archive.GetBytesLeft()))
        return std::nullopt;
    return count;
}

bool OlderFormatReader::isPlainCount(const zrcrypt::ZRArchive& archive, uint64_t at, uint64_t left, int32_t value)
{
    // No record follows a count of 0 that could be tried. An encrypted count would open with the
    // length of its message, which is not 0.
    if (value == 0)
        return true;
    // From offset at the plain form holds the count, the first record's length at +4 and its
    // message at +8. The caller made sure of four bytes, and a count of 1 or more that passes here
    // means a whole shortest record follows, so neither left - 4 nor left - 8 can wrap.
    if (!fitsRecords(value, left - 4))
        return false;
    const int32_t length = littleEndian(peek(at + 4, 4));
    if (length < zrcrypt::aesphm::MIN_MESSAGE_LENGTH || static_cast<uint64_t>(length) > left - 8)
        return false;
    const std::vector<unsigned char> message = peek(at + 8, static_cast<unsigned>(length));
    try {
        zrcommon::ZRByteBuffer plain;
        // Whether the message decrypts is all that matters; its text is not used and is wiped at
        // once. The record is read again later through the archive.
        archive.decrypt(zrcommon::ZRByteBuffer(message.data(), length), plain);
        zrcommon::secureZero(plain.data, static_cast<size_t>(plain.length));
        return true;
    } catch (const zrcrypt::ZRCryptException&) {
        return false;
    }
}

// Reads from the file without going through the archive. The position is put back because the
// archive fills its next buffer from there.
std::vector<unsigned char> OlderFormatReader::peek(uint64_t offset, unsigned count)
{
    const uint64_t position = m_File.GetPosition();
    std::vector<unsigned char> bytes(count, 0);
    m_File.Seek(static_cast<int64_t>(offset), zrplatform::CFile::begin);
    const unsigned read = m_File.Read(bytes.data(), count);
    m_File.Seek(static_cast<int64_t>(position), zrplatform::CFile::begin);
    // Thrown after the position is restored; readRecords turns it into RESULT_BAD_RECORDS.
    if (read < count)
        throw zrplatform::CArchiveException(zrplatform::CArchiveException::endOfFile, m_File.GetFilePath());
    return bytes;
}

void OlderFormatReader::reportRecordRead()
{
    m_Data.onProgress(++m_nCounter, false);
}

// The counter also takes in the header and the forms, while the total is the header's items_count:
// 2 forms and 10 items bring it to 13 against a total of 10. Reporting the total itself ends the
// progress on the right figure.
void OlderFormatReader::reportDone()
{
    m_Data.onProgress(m_nProgressTotal, false);
}

} // namespace dataengine
