#pragma once
// The ticket-complete page ("#story/completeticket/<ticket>", LayerType 350, where the story
// screen goes at the end of a main ticket) as far as the host plays it: the web page tells the
// server that the ticket was read to its end, "completeTicket" {"ticket_mst_id"}, and the server
// moves the player's calendar on. Nothing in the library sends it: the page is the server's own.
// Once each time the page opens. Main thread, once a frame.

#include <string>

#include "Transcript.h"

class BaseLayerMain;
class TNXHttpClientApi;

namespace host {

class TicketCompletePage {
public:
    static constexpr const char* kRoute = "#story/completeticket/";

    explicit TicketCompletePage(Transcript& transcript) : _transcript(transcript) {}

    void look();
    // The ticket of the page's address, -1 when it is not the ticket-complete page.
    static int ticketOf(const std::string& url);

private:
    Transcript& _transcript;
    const BaseLayerMain* _screen = nullptr; // compared, never followed
};

} // namespace host
