/*
 * Packs slider notices into a message client and unpacks received ones into the same fields. Both
 * kinds begin with the two ids, so composeIds and readIds do the shared part and the sync notice
 * adds its positions after them. Sending must start with composeIds, since it begins the message
 * that later arguments are added to.
 */
#include "lib/ovk/twoslider/OvkSyncNotice.h"

#include <cmath>

#include "platform/base/ByteOrder.h"

const char* const OvkSyncNotice::syncName = "SyncTerrovSliders";
const char* const OvkSyncNotice::queryName = "QuerySyncTerrovSliders";

namespace {
constexpr int kArgBytes = 4;

void addWord(VkMsgClient* client, uint32_t word)
{
    char bytes[kArgBytes];
    byteorder::writeBE32(bytes, word);
    client->composeAdd(bytes, kArgBytes, VK_MSG_IN);
}

void addFloat(VkMsgClient* client, float value)
{
    char bytes[kArgBytes];
    byteorder::writeBEFloat(bytes, value);
    client->composeAdd(bytes, kArgBytes, VK_MSG_IN);
}

// Infinities and NaN are refused along with numbers outside the range.
bool isPosition(float p) { return std::isfinite(p) && p >= 0.0f && p <= 1.0f; }
}  // namespace

void OvkSyncNotice::composeIds(VkMsgClient* client) const
{
    client->composeBegin();
    addWord(client, static_cast<uint32_t>(processId));
    addWord(client, formId);
}

void OvkSyncNotice::sendSync(VkMsgClient* client) const
{
    composeIds(client);
    addFloat(client, position1);
    addFloat(client, position2);
    client->sendNotice(syncName);
}

void OvkSyncNotice::sendQuery(VkMsgClient* client) const
{
    composeIds(client);
    client->sendNotice(queryName);
}

bool OvkSyncNotice::readIds(int argc, int expected, const VkMsgArg* argv)
{
    if (argc != expected || !argv) return false;
    // Every argument is checked before the first is read, so a refused notice leaves the ids as
    // they were.
    for (int i = 0; i < argc; ++i) {
        if (argv[i].length != kArgBytes || !argv[i].value) return false;
    }
    processId = static_cast<int32_t>(byteorder::readBE32(argv[0].value));
    formId = byteorder::readBE32(argv[1].value);
    return true;
}

bool OvkSyncNotice::readSync(int argc, const VkMsgArg* argv)
{
    if (!readIds(argc, 4, argv)) return false;
    // The positions are stored before they are tested: after a false result the fields may hold
    // unusable numbers.
    position1 = byteorder::readBEFloat(argv[2].value);
    position2 = byteorder::readBEFloat(argv[3].value);
    return isPosition(position1) && isPosition(position2);
}

bool OvkSyncNotice::readQuery(int argc, const VkMsgArg* argv) { return readIds(argc, 2, argv); }
