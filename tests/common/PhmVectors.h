/*
 * Loads test messages from a text file and supplies the random bytes they were made with.
 * loadVectors picks the lines of one kind and decodes their hex fields; a test can hand a vector's
 * random bytes to FixedRandom, so that encryption becomes repeatable and its output can be
 * compared with the stored message.
 */
#pragma once
// Reads the AES PHM messages made independently of our code by data/make_phm_vectors.py.
#include <cryptopp/cryptlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace phmtest {

using Bytes = std::vector<unsigned char>;

struct Vector {
    std::string kind;
    Bytes password;
    Bytes random;
    Bytes plaintext;
    Bytes message;
};

inline Bytes fromHex(const std::string& hex)
{
    Bytes bytes;
    // Fields are split at white space, so an empty one could not be seen; a dash stands for it.
    if (hex == "-")
        return bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline std::vector<Vector> loadVectors(const std::string& kind)
{
    std::ifstream in(std::string(FWK_TEST_DATA_DIR) + "/phm_vectors.txt");
    if (!in)
        throw std::runtime_error("phm_vectors.txt is missing");
    std::vector<Vector> vectors;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string k, password, random, plaintext, message;
        fields >> k >> password >> random >> plaintext >> message;
        // Lines of other kinds are skipped. A kind that does not occur gives an empty list, not an
        // error.
        if (k == kind)
            vectors.push_back({k, fromHex(password), fromHex(random), fromHex(plaintext), fromHex(message)});
    }
    return vectors;
}

// Hands out the given bytes in order and nothing else.
class FixedRandom : public CryptoPP::RandomNumberGenerator {
public:
    explicit FixedRandom(Bytes bytes) : m_Bytes(std::move(bytes)) {}

    void GenerateBlock(CryptoPP::byte* output, size_t size) override
    {
        // Checked before anything is copied, so a refused draw uses up nothing.
        if (m_Used + size > m_Bytes.size())
            throw std::runtime_error("more random bytes drawn than given");
        std::copy_n(m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_Used), size, output);
        m_Used += size;
    }

    // Tells a test that no given byte was left over, the counterpart of the exception for drawing
    // too many.
    bool allUsed() const { return m_Used == m_Bytes.size(); }

private:
    Bytes m_Bytes;
    size_t m_Used = 0;
};

} // namespace phmtest
