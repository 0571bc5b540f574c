/*
 * Pairs a retain of the request with a release, and copies its thread type at construction.
 */
#include "QVHttpResponse.h"

QVHttpResponse::QVHttpResponse(QVHttpRequest* request)
    : _request(request), _threadType(request ? request->getThreadType() : QVHttpRequest::ThreadType::MAIN) {
    if (_request) _request->retain();
}

QVHttpResponse::~QVHttpResponse() {
    if (_request) _request->release();
}
