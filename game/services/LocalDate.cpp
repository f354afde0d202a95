#include "game/services/LocalDate.h"

#include "engine/base/Clock.h"

#include <ctime>

namespace LocalDate {

tw::core::gen::CivilDate today() {
    const std::time_t now = static_cast<std::time_t>(tw::Clock::now().seconds);
    std::tm local{};
    // A clock the calendar cannot place falls back to the day of the epoch's count in UTC.
    if (!localtime_r(&now, &local)) return tw::core::gen::dateOfDay(now / 86400);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace LocalDate
