#include "core/checksum.h"
#include "tests/support/test.h"
TEST_CASE("crc") {
    CHECK(KXPDataCrc(BytesAt("123456789", 9)) == 0x8D9A31C3);
}
