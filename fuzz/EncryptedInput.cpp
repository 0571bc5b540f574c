/*
 * Runs plain bytes through the game's own AES helper and returns the cipher bytes as a string.
 */
#include "EncryptedInput.h"

#include "FuzzTarget.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/YfSecurity.h"

namespace bnefuzz {

std::string encryptedResource(const std::string& plain) {
    char* cipher = nullptr;
    const int length =
        CommonUtility::encryptByAES(YfSecurity::getResourceEncryptKey(), YfSecurity::getResourceEncryptIV(),
                                    static_cast<int>(plain.size()), plain.data(), cipher);
    FUZZ_CHECK(length > 0 && cipher);
    // The length is given explicitly because cipher bytes may include zeros.
    std::string bytes(cipher, static_cast<size_t>(length));
    delete[] cipher;
    return bytes;
}

} // namespace bnefuzz
