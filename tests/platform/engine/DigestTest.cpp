// SHA-256 (the sprite cache's keys) against the published test vectors, across the padding's block
// boundaries; MD5 is checked through UtilTools' RFC 1321 suite.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Digest.h"

namespace pellora::test {
namespace {

TEST(DigestSha256, PublishedVectorsAndBlockBoundaries) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmno"
         "pqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Digest::Hex(Digest::Sha256(c.text)), c.digest) << c.text.size() << " bytes";
}

TEST(DigestMd5, BytesAboveSevenBitsAndTheBlockBoundary) {
    EXPECT_EQ(Digest::Hex(Digest::Md5(std::string(56, 'a'))), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(Digest::Hex(Digest::Md5("\xe9\x92\xbb\xe7\x9f\xb3")), "53f2bdfad01896952ef47d5edc2aebda");
}

}  // namespace
}  // namespace pellora::test
