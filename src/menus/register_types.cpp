/*
 * Gathers the menus' type registration into one entry point: RegisterTypes calls one function for
 * each menu area, and those functions, as in progress and rules, pass their types to
 * engine::Types::Register.
 */
#include "menus/register_types.h"

#include "menus/account/register_types.h"
#include "menus/badges/register_types.h"
#include "menus/catalog/register_types.h"
#include "menus/continue/register_types.h"
#include "menus/friends/register_types.h"
#include "menus/leaderboards/register_types.h"
#include "menus/lobby/register_types.h"
#include "menus/main/register_types.h"
#include "menus/news/register_types.h"
#include "menus/notifications/register_types.h"
#include "menus/options/register_types.h"
#include "menus/platform/register_types.h"
#include "menus/progress/register_types.h"
#include "menus/rules/register_types.h"
#include "menus/setup/register_types.h"
#include "menus/solo/register_types.h"
#include "menus/widgets/register_types.h"

namespace kvr::menus {

// A new menu area needs its header above and its call in this list; the header alone registers
// nothing. The calls run in the order written, news first and solo last.
void RegisterTypes() {
    RegisterNewsTypes();
    RegisterProgressTypes();
    RegisterLeaderboardTypes();
    RegisterWidgetTypes();
    RegisterAccountTypes();
    RegisterCatalogTypes();
    RegisterFriendTypes();
    RegisterMainTypes();
    RegisterNotificationTypes();
    RegisterSetupTypes();
    RegisterBadgeTypes();
    RegisterLobbyTypes();
    RegisterRulesTypes();
    RegisterOptionsTypes();
    RegisterPlatformTypes();
    RegisterContinueTypes();
    RegisterSoloTypes();
}

}  // namespace kvr::menus
