/*
 * Turns any exception into a short reason and, when the error names its file, prefixes that file.
 * ErrorReason handles non-project exceptions first and then takes the first match in this order:
 * an explicit detail, a fixed phrase for each of three storage error classes, and finally the
 * class name with its message. ErrorText adds the file name in native separators.
 */
#include "storage/Errors.h"

#include <QDir>
#include <new>

QString ErrorReason(const std::exception& e) {
    const auto* h = dynamic_cast<const EHalvoraError*>(&e);
    if (!h) {
        if (dynamic_cast<const std::bad_alloc*>(&e))
            return QStringLiteral("out of memory");
        return QString::fromLocal8Bit(e.what());
    }
    // An explicit detail wins over the class phrase, so an invalid file with detail "checksum
    // mismatch" reports that detail and not "not a valid document".
    if (!h->detail().isEmpty())
        return h->detail();
    if (dynamic_cast<const EInvalidXMLFile*>(h))
        return QStringLiteral("not a valid document");
    if (dynamic_cast<const EDecompressionError*>(h))
        return QStringLiteral("corrupt compressed document");
    if (dynamic_cast<const EXMLIOError*>(h))
        return QStringLiteral("cannot be read or written");
    const QString name = QString::fromLatin1(h->className());
    // For example, EConvertError with message "abc" gives "EConvertError: abc"; with an empty
    // message, only the class name is returned.
    return h->message().isEmpty() ? name : name + QStringLiteral(": ") + h->message();
}

QString ErrorText(const std::exception& e) {
    const auto* h = dynamic_cast<const EHalvoraError*>(&e);
    if (h && !h->fileName().isEmpty())
        return QDir::toNativeSeparators(h->fileName()) + QStringLiteral(": ") + ErrorReason(e);
    return ErrorReason(e);
}
