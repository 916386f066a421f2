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

private:
    QString fMessage;
    std::string fUtf8;
};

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
