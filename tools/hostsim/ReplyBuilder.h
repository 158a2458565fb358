#pragma once

#include "HostModel.h"

#include <array>

namespace hostsim {

// Builds the host's answers byte for byte. Count replies carry each count as
// a low byte (count mod 250) and a high nibble (count div 250).
namespace ReplyBuilder {

QByteArray build(ReplyKind kind, const HostModel &model);

QByteArray hello(const HostIdentity &identity);
QByteArray version(const HostIdentity &identity);
QByteArray lineCheck(const HostModel &model);
QByteArray signIn(const HostModel &model);
QByteArray voteCounts(int yes, int no, int abstain, int notPressed);
QByteArray threeCounts(const std::array<int, 3> &counts);
QByteArray fiveCounts(const std::array<int, 5> &counts);
QByteArray grading(const std::array<int, 5> &counts);
QByteArray perUnit(const HostModel &model);
QByteArray state(const HostModel &model);
QByteArray cameraReadBack(const HostModel &model);

} // namespace ReplyBuilder

} // namespace hostsim
