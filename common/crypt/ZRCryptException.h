#pragma once
#include <cryptopp/cryptlib.h>

#include <string>
#include <utility>

namespace zrcrypt {

// The error of the encryption layer: a library error type and a text. Errors found by the layer itself
// carry OTHER_ERROR (6); errors of the crypto library are raised again with the library's own type and text.
class ZRCryptException : public CryptoPP::Exception {
public:
    ZRCryptException(CryptoPP::Exception::ErrorType code, const std::string& text) : CryptoPP::Exception(code, text) {}
    explicit ZRCryptException(const std::string& text) : ZRCryptException(OTHER_ERROR, text) {}
};

// Runs f and raises any error of the crypto library as ZRCryptException with the same type and text.
template <class F>
decltype(auto) translateCryptoErrors(F&& f)
{
    try {
        return std::forward<F>(f)();
    } catch (const ZRCryptException&) {
        throw;
    } catch (const CryptoPP::Exception& e) {
        throw ZRCryptException(e.GetErrorType(), e.GetWhat());
    }
}

} // namespace zrcrypt
