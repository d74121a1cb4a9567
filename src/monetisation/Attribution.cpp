/*
 * Looks the event name up in the deployment settings and passes its token to the attribution
 * service; a name whose token is empty logs a warning and sends nothing.
 */
#include "monetisation/Attribution.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/services/AttributionService.h"
#include "platform/services/Deployment.h"

namespace rollover {

void SendAttribution(std::string_view eventName) {
    const std::string_view token = Deployment::Current().AttributionToken(eventName);
    if (token.empty()) {
        Log::Warning("No attribution token for '" + std::string(eventName) + "' in the deployment settings");
        return;
    }
    AttributionService::Current().TrackEvent(token);
}

}  // namespace rollover
