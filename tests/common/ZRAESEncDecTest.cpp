/*
 * Checks password-based encryption of byte blocks against stored vectors, by round trips and with
 * spoiled messages. The helpers turn buffers and strings into byte vectors, so that results
 * compare with a plain equality. A message carries random bytes, so exact output can only be
 * tested with a fixed random source; the other tests decrypt again instead. Failed decryption is
 * recognised by its message text.
 */
#include "PhmVectors.h"

#include "common/crypt/AES_PHM_Encryption.h"
#include "common/crypt/ZRAESEncDec.h"
#include "common/crypt/ZRCryptException.h"

#include "CryptFailure.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

using namespace zrcrypt;
using phmtest::Bytes;
using zrcommon::ZRByteBuffer;

namespace {

// Damage, a wrong length and a wrong key all give this one text, so a caller cannot tell them
// apart.
const std::string INVALID = "AES PHM Decryption: Invalid Ciphertext or Key";

Bytes bytesOf(const ZRByteBuffer& b)
{
    return Bytes(b.data, b.data + b.length);
}

Bytes bytesOf(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

ZRAESEncDec keyedWith(const Bytes& password)
{
    ZRAESEncDec encDec;
    encDec.setPassword(password.data(), static_cast<int>(password.size()));
    return encDec;
}

Bytes encrypt(const ZRAESEncDec& encDec, const Bytes& plaintext)
{
    return bytesOf(encDec.encrypt(plaintext.data(), static_cast<int>(plaintext.size())));
}

Bytes decrypt(const ZRAESEncDec& encDec, const Bytes& message)
{
    return bytesOf(encDec.decrypt(message.data(), static_cast<int>(message.size())));
}

using crypttest::failureOf;

} // namespace

TEST(ZRAESEncDec, DecryptsIndependentlyMadeMessages)
{
    const auto vectors = phmtest::loadVectors("bytes");
    // With no vectors the loop would check nothing and the test would still pass.
    ASSERT_FALSE(vectors.empty());
    for (const auto& v : vectors)
        EXPECT_EQ(decrypt(keyedWith(v.password), v.message), v.plaintext) << v.plaintext.size() << " bytes";
}

TEST(ZRAESEncDec, EncryptsToTheSameBytesFromTheSameRandomBytes)
{
    for (const auto& v : phmtest::loadVectors("bytes")) {
        // Supplies the random bytes stored with the vector. The test uses AES_PHM_Encryption
        // directly because it takes the random source as an argument.
        phmtest::FixedRandom random(v.random);
        const AES_PHM_Key key(v.password.data(), static_cast<int>(v.password.size()));
        const ZRByteBuffer message =
            AES_PHM_Encryption(random, key).encrypt(v.plaintext.data(), static_cast<int>(v.plaintext.size()));
        EXPECT_EQ(bytesOf(message), v.message) << v.plaintext.size() << " bytes";
        // Leftover bytes would mean that the encryption drew fewer random bytes than the stored
        // message was made with.
        EXPECT_TRUE(random.allUsed());
    }
}

TEST(ZRAESEncDec, MessageLengthIs46PlusMultipleOf15)
{
    const ZRAESEncDec encDec = keyedWith(bytesOf("secret"));
    // The length is 46 + 15 * (n / 15) in whole numbers: 14 bytes give 46, 15 give 61, and 1024
    // give 46 + 15 * 68 = 1066.
    const std::pair<size_t, size_t> cases[] = {{0, 46}, {14, 46}, {15, 61}, {29, 61}, {30, 76}, {1024, 1066}};
    for (const auto& [plainLength, messageLength] : cases) {
        Bytes plaintext(plainLength);
        // A changing pattern makes swapped or shifted blocks visible, which equal bytes would
        // hide.
        for (size_t i = 0; i < plainLength; ++i)
            plaintext[i] = static_cast<unsigned char>(i * 7);
        const Bytes message = encrypt(encDec, plaintext);
        EXPECT_EQ(message.size(), messageLength) << plainLength;
        EXPECT_EQ(decrypt(encDec, message), plaintext) << plainLength;
    }
    const unsigned char byte = 0;
    // The pointer is valid, so the negative length alone must cause the exception.
    EXPECT_THROW(encDec.encrypt(&byte, -1), ZRCryptException);
}

TEST(ZRAESEncDec, EveryMessageIsDifferent)
{
    const ZRAESEncDec encDec = keyedWith(bytesOf("secret"));
    const Bytes plaintext = bytesOf("the same record");
    const Bytes first = encrypt(encDec, plaintext);
    const Bytes second = encrypt(encDec, plaintext);
    // Equal records under one key must not be recognisable as equal from their messages.
    EXPECT_NE(first, second);
    EXPECT_EQ(decrypt(encDec, first), plaintext);
    EXPECT_EQ(decrypt(encDec, second), plaintext);
}

TEST(ZRAESEncDec, DamagedCutOrWronglyKeyedMessagesFail)
{
    const ZRAESEncDec encDec = keyedWith(bytesOf("secret"));
    const Bytes message = encrypt(encDec, bytesOf("sixteen bytes!!!"));
    ASSERT_EQ(message.size(), 61u);

    std::vector<std::pair<std::string, Bytes>> broken;
    // For 61 bytes these are positions 0, 20, 33 and 60, so the change falls at the start, in the
    // middle and at the very end.
    for (size_t at : {size_t(0), size_t(20), message.size() - 28, message.size() - 1}) {
        Bytes altered = message;
        altered[at] ^= 0x01;
        broken.emplace_back("byte " + std::to_string(at) + " altered", altered);
    }
    broken.emplace_back("last byte cut", Bytes(message.begin(), message.end() - 1));
    broken.emplace_back("first byte cut", Bytes(message.begin() + 1, message.end()));
    // One byte less than the shortest message, which is 46 bytes long.
    broken.emplace_back("45 bytes", Bytes(message.begin(), message.begin() + 45));
    broken.emplace_back("empty", Bytes());
    for (const auto& [what, bytes] : broken)
        EXPECT_EQ(failureOf([&] { decrypt(encDec, bytes); }), INVALID) << what;

    // The passwords differ only in the case of one letter.
    EXPECT_EQ(failureOf([&] { decrypt(keyedWith(bytesOf("Secret")), message); }), INVALID);
    EXPECT_EQ(failureOf([&] { encDec.decrypt(message.data(), -1); }), INVALID);
}

TEST(ZRAESEncDec, NoPasswordBytesIsTheKeyOfEmptyInput)
{
    ZRAESEncDec negative;
    const unsigned char ignored[] = {'x'};
    // A negative length counts as no bytes at all: the x is ignored, as the last check of this
    // test shows.
    negative.setPassword(ignored, -1);
    ZRAESEncDec rekeyed = keyedWith(bytesOf("secret"));
    // A new password replaces the old key completely, and a null pointer is allowed with length 0.
    rekeyed.setPassword(nullptr, 0);
    const ZRAESEncDec fresh;

    const Bytes plaintext = bytesOf("no password");
    EXPECT_EQ(decrypt(fresh, encrypt(negative, plaintext)), plaintext);
    EXPECT_EQ(decrypt(negative, encrypt(rekeyed, plaintext)), plaintext);
    EXPECT_EQ(failureOf([&] { decrypt(keyedWith(bytesOf("x")), encrypt(negative, plaintext)); }), INVALID);
}

TEST(ZRAESEncDec, ThreadsShareOneEncryptor)
{
    const ZRAESEncDec encDec = keyedWith(bytesOf("shared"));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        // The loop variable t changes while the threads run, so it is captured by value; the
        // shared encryptor and the counter outlive the threads and are captured by reference.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Lengths from 0 to 199 filled with the thread's own number, so bytes mixed up
                // between threads would be noticed.
                const Bytes plaintext(static_cast<size_t>(i), static_cast<unsigned char>(t));
                if (decrypt(encDec, encrypt(encDec, plaintext)) != plaintext)
                    ++failures;
            }
        });
    }
    // A std::thread destroyed without join ends the whole program.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
}
