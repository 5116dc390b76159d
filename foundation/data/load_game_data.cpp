/*
 * Loads the string table before the design tables, because the skin loader asks StringManager for
 * the language, and stops at the first failure with that manager's message.
 */
#include "foundation/data/load_game_data.h"

#include "foundation/data/data_manager.h"
#include "foundation/strings/string_manager.h"
#include "platform/core/log.h"

bool LoadGameData(std::string* error) {
    if (!StringManager::Initialize()) {
        if (error) *error = StringManager::GetLoadError();
        return false;
    }
    if (!DataManager::Initialize()) {
        if (error) *error = DataManager::GetLoadError();
        return false;
    }
    engine::Log::Debugf("game data loaded: {}, {} strings", DataManager::DescribeCounts(),
                        StringManager::GetStringCount());
    return true;
}
