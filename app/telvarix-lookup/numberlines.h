#pragma once

// The lines `telvarix-lookup number` prints after the owners: what the
// answer tells of the number itself.

#include "core/numberowners.h"
#include "core/phonenumber.h"
#include "platform/datafolder.h"

#include <string>
#include <vector>

namespace lookup {

// In this order, each only when known (UTF-8, without line ends):
//   "Местное время: 14:05, UTC+4 (Europe/Samara)"
std::vector<std::string> NumberLines(const core::NumberOwners& owners,
                                     const core::PhoneNumber& number,
                                     const platform::DataFolder& data);

} // namespace lookup
