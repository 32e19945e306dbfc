#pragma once
// Reads a database of the older single-file format into the open database's collections: the header block,
// then the records of version 1.0 (properties, a header document, counted forms and items) or the one XML
// document of every later version. The file is only read; what is read are new objects of their
// collections, so the first save writes all of them into a database file.
#include <cstdint>
#include <optional>
#include <vector>

class TiXmlElement;

namespace zrcrypt {
class ZRArchive;
}

namespace zrplatform {
class CFile;
class XMLNode;
}

namespace zrdb {
class ZRSQLObjectDataSet;
}

namespace dataengine {

class Data;

class OlderFormatReader {
public:
    // The file is held open by `data` for as long as the database is open.
    OlderFormatReader(Data& data, zrplatform::CFile& file);

    // 0 when every record was read, else a result code: 2 (the file cannot be read, or the password does not
    // open it), a header code (4, 6, 7, 9, 10), 13 (a record or element is missing, damaged or unreadable),
    // 15 (the worker was asked to stop).
    int read();

private:
    int readRecords(zrcrypt::ZRArchive& archive);
    int serializeOlderFormat(zrcrypt::ZRArchive& archive);
    int serializeOlderFormatV1(zrcrypt::ZRArchive& archive);
    bool readOlderFormatHeader(const zrplatform::XMLNode& element);
    // A record count in either stored form; nothing when it cannot be one for the bytes left.
    std::optional<int> readCount(zrcrypt::ZRArchive& archive);
    bool isPlainCount(const zrcrypt::ZRArchive& archive, uint64_t at, uint64_t left, int32_t value);
    // Bytes of the file at an offset, read past the archive's buffer; the file is left where it was.
    std::vector<unsigned char> peek(uint64_t offset, unsigned count);
    template <class Record>
    int readElements(const TiXmlElement* parent, zrdb::ZRSQLObjectDataSet& set);
    template <class Record>
    int readCounted(zrcrypt::ZRArchive& archive, zrdb::ZRSQLObjectDataSet& set);
    void reportRecordRead();
    void reportDone();

    Data& m_Data;
    zrplatform::CFile& m_File;
    int m_nCounter = 0;
    int m_nProgressTotal = 0;
};

} // namespace dataengine
