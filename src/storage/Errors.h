// The project's exception classes: one base for everything the program raises on purpose.
#pragma once

#include <QString>
#include <exception>
#include <string>

// Base of every exception the program raises itself. Storage errors carry no text;
// the others carry the message they were raised with.
class EHalvoraError : public std::exception {
public:
    explicit EHalvoraError(const QString& message = QString())
        : fMessage(message), fUtf8(message.toStdString()) {}
    const char* what() const noexcept override { return fUtf8.c_str(); }
    const QString& message() const { return fMessage; }
    // Class name as shown by the error report.
    virtual const char* className() const { return "EHalvoraError"; }

    // Where a storage error happened and why, for tools and logs that explain it: the file
    // concerned and a short reason ("No space left on device", "record 12 dated 45000: ...").
    // Neither is part of the message.
    const QString& fileName() const { return fFileName; }
    const QString& detail() const { return fDetail; }
    // Sets the file unless an inner routine already named one.
    void setFileName(const QString& fileName) {
        if (fFileName.isEmpty())
            fFileName = fileName;
    }
    void setDetail(const QString& detail) { fDetail = detail; }
    // Puts context in front of the reason ("record 12: " + reason).
    void prefixDetail(const QString& context) {
        fDetail = fDetail.isEmpty() ? context : context + QStringLiteral(": ") + fDetail;
    }

private:
    QString fMessage;
    std::string fUtf8;
    QString fFileName;
    QString fDetail;
};

// Raises E carrying a reason.
template <class E> [[noreturn]] void ThrowWithDetail(const QString& detail) {
    E e;
    e.setDetail(detail);
    throw e;
}

#define HALVORA_DECLARE_ERROR(Name, Base)                                                          \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
        const char* className() const override { return #Name; }                                   \
    };

// A file or record is not a valid document (or fails its checksum).
HALVORA_DECLARE_ERROR(EInvalidXMLFile, EHalvoraError)
// A compressed document whose zlib stream cannot be inflated.
HALVORA_DECLARE_ERROR(EDecompressionError, EHalvoraError)
// A file cannot be opened, read or written, or has the wrong signature.
HALVORA_DECLARE_ERROR(EXMLIOError, EHalvoraError)
HALVORA_DECLARE_ERROR(EUserCreationError, EHalvoraError)
HALVORA_DECLARE_ERROR(EUserLogInfoMissing, EHalvoraError)
// An internal rule was broken; always carries a text.
HALVORA_DECLARE_ERROR(EInternalError, EHalvoraError)
// Text that does not convert to a number, date or time.
HALVORA_DECLARE_ERROR(EConvertError, EHalvoraError)

// A short text saying why an operation failed, for tools and warnings: the reason a storage error
// carries ("checksum mismatch", "No space left on device"), a plain description of its class, or
// the message of any other exception ("out of memory" for a failed allocation).
QString ErrorReason(const std::exception& e);
// "FILE: reason" when the error names its file, the reason alone otherwise.
QString ErrorText(const std::exception& e);
