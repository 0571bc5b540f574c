#pragma once
// The install identifier service: asks the Java side for an identifier (an RQID), which comes
// back later through the export AppActivity.didCompleteLoadingForRQID and is handed to the main
// thread, where it reaches the delegate. The delegate stays until the next createRQID, so every
// identifier reported reaches it; one reported while none is set is dropped. Main thread.

#include <string>

#include "RQRoundDelegate.h"
#include "engine/Ref.h"

class RQRound : public engine::Ref {
public:
    // Made on first use, never released.
    static RQRound* getInstance();

    // The delegate is not owned.
    void createRQID(RQRoundDelegate* delegate);
    void didCompleteLoadingForRQID(const std::string& rqid);

private:
    RQRoundDelegate* _delegate = nullptr;
};
