/*
 * Gathers the type registration of the whole library behind one call. It registers a few types
 * directly and leaves the rest to one function per area, such as RegisterRecordTypes for match
 * messages and RegisterSelectionTypes for choices and targets. The codec plug-ins go in ahead of
 * all the others.
 */
#include "net/register_types.h"

#include "engine/types/type_registry.h"
#include "net/abilities/register_types.h"
#include "net/account/register_types.h"
#include "net/achievements/register_types.h"
#include "net/cache/register_types.h"
#include "net/collection/register_types.h"
#include "net/decks/register_types.h"
#include "net/drafts/register_types.h"
#include "net/errors/register_types.h"
#include "net/features/register_types.h"
#include "net/json/plugins/register_types.h"
#include "net/localization/localization_provider.h"
#include "net/notifications/register_types.h"
#include "net/payloads/register_types.h"
#include "net/records/register_types.h"
#include "net/selection/register_types.h"
#include "net/session/session_provider.h"
#include "net/socket/login_messages.h"
#include "net/status/network_status_provider.h"
#include "net/timers/register_types.h"
#include "net/wire/control_messages.h"

namespace kvr::net {

// An area's types reach the registry through its call here, so a new area needs both its own
// function and a line in this list.
void RegisterTypes() {
    using engine::Types::Register;
    RegisterCodecPlugIns();
    // The types in these three calls are listed one by one rather than through a function of their
    // area.
    Register<SessionProvider, NetworkStatusProvider, HeskTimeAnalyzer, HeskTimeTokenizer>();
    Register<LocalizationProvider, GetAllLocalizationReleases, AllLocalizationReleases>();
    Register<GrantedSession, MessageBundleMessage>();
    RegisterLoginTypes();
    RegisterAccountTypes();
    RegisterNotificationTypes();
    RegisterErrorTypes();
    RegisterCacheTypes();
    RegisterTimerTypes();
    RegisterDeckTypes();
    RegisterCollectionTypes();
    RegisterAbilityTypes();
    RegisterAchievementTypes();
    RegisterDraftTypes();
    RegisterFeatureTypes();
    RegisterPayloadTypes();
    RegisterRecordTypes();
    RegisterSelectionTypes();
}

}  // namespace kvr::net
