#include "numberlines.h"

#include "core/answerzones.h"
#include "core/localtimetext.h"
#include "core/zonetable.h"
#include "platform/zoneclock.h"

namespace lookup {

std::vector<std::string> NumberLines(const core::NumberOwners& owners,
                                     const core::PhoneNumber& number,
                                     const platform::DataFolder& data) {
    std::vector<std::string> lines;
    // A missing or damaged table only leaves the time out.
    core::ZoneTable zones;
    zones.load(data.readPath(core::kZoneFile));
    const std::string time = core::LocalTimeText(core::NumberZones(owners, number, zones),
                                                 platform::now(), core::ZoneNaming::Ids, zones);
    if (!time.empty())
        lines.push_back("Местное время: " + time);
    return lines;
}

} // namespace lookup
