/*
 * Copies the body bytes and keeps one counted reference on the callback target, which the
 * destructor gives back.
 */
#include "QVHttpRequest.h"

QVHttpRequest::QVHttpRequest() = default;

QVHttpRequest::~QVHttpRequest() {
    if (_target) _target->release();
}

void QVHttpRequest::setRequestData(const char* buffer, unsigned int length) {
    // A null buffer or a zero length empties the body, and getRequestData then returns null.
    if (buffer && length)
        _requestData.assign(buffer, buffer + length);
    else
        _requestData.clear();
}

void QVHttpRequest::setResponseCallback(engine::Ref* target, SEL_HttpResponse selector) {
    // Retain first: the new target may be the old one.
    if (target) target->retain();
    if (_target) _target->release();
    _target = target;
    _selector = selector;
}
