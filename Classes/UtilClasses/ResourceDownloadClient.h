#ifndef __RESOURCE_DOWNLOAD_CLIENT_H__
#define __RESOURCE_DOWNLOAD_CLIENT_H__

// The resource pipeline's client: which queued archives a run takes (DownloadType).

#include "engine/Ref.h"

class ResourceDownloadClient : public engine::Ref {
public:
    // Selects rows of the download queue. Any other value, negative ones included, selects
    // nothing and is logged as an error.
    enum DownloadType : int {
        ALL = 0,
        // The rows whose type is listed in "json/download/download_1.json" (before the tutorial
        // is finished).
        LISTED_TYPES = 1,
        NOTHING = 2,
        // All rows (after the tutorial, and the restart after the retry dialog).
        ALL_AFTER_TUTORIAL = 3,
    };
};

#endif
