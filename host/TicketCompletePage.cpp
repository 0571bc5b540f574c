/*
 * Notices when a ticket-complete web page becomes the current screen and sends the
 * "completeTicket" request for the ticket named in its address. The request outlives the call to
 * look: the client holds an extra reference until the answer arrives, and the answer is written to
 * the transcript.
 */
#include "TicketCompletePage.h"

#include <cstdlib>

#include "BaseClasses/BaseLayerWebView.h"
#include "Layers/SceneMain.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/TNXHttpClientApi.h"

namespace host {

int TicketCompletePage::ticketOf(const std::string& url) {
    const size_t at = url.find(kRoute);
    if (at == std::string::npos) return -1;
    const char* digits = url.c_str() + at + std::char_traits<char>::length(kRoute);
    // strtol would skip spaces and accept a sign, so a digit is demanded first. Text after the
    // number is ignored: "12/x" gives 12, while "0" gives -1.
    if (*digits < '0' || *digits > '9') return -1;
    const long ticket = std::strtol(digits, nullptr, 10);
    return ticket > 0 && ticket <= 0x7fffffff ? static_cast<int>(ticket) : -1;
}

void TicketCompletePage::look() {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    BaseLayerMain* screen = scene ? scene->getCurrentMainLayer() : nullptr;
    if (screen == _screen) return;
    // Remembered before any check, so one opening sends at most one request, even when no client
    // can be created.
    _screen = screen;
    auto* page = dynamic_cast<BaseLayerWebView*>(screen);
    const int ticket = page ? ticketOf(page->getURL()) : -1;
    if (ticket < 0) return;
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    if (!client) return;
    // Held until answered; the page shows its own failures.
    client->retain();
    client->enableErrorCallback(true);
    _transcript.linef("ticket-complete page: ticket %d read to its end", ticket);
    engine::ValueVector requests{
        Request::getRequestParam("completeTicket", {{"ticket_mst_id", engine::Value(ticket)}})};
    // The callback captures the transcript and not this object, so only the transcript has to live
    // until the answer comes.
    Transcript& transcript = _transcript;
    client->post(
        requests,
        [client, &transcript](TNXHttpClientApi::UpdateType type, RequestError* error) {
            if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE)
                transcript.line("  the page's \"completeTicket\" failed: " +
                                (error ? error->getErrorMessage() : std::string("no answer")));
            else
                transcript.linef(
                    "  next ticket %d",
                    client->getResponseDataByAction("completeTicket").count("next_ticket_mst_id")
                        ? client->getResponseDataByAction("completeTicket").at("next_ticket_mst_id").asInt()
                        : -1);
            // Balances the retain above; autorelease puts off the drop, so the client still exists
            // while this callback returns.
            client->autorelease();
        },
        false, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
}

} // namespace host
