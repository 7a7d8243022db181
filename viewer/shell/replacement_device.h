// A FileReplacement as a Qt device, so that Qt's image writers and its PDF writer write
// through the same checked, all-or-nothing path as everything else.
#pragma once

#include <QIODevice>

#include "fields/file_replacement.h"

namespace varnel {

class ReplacementDevice : public QIODevice {
  public:
    // Opened for writing when the file could be created (else file.Problem() says why).
    explicit ReplacementDevice(FileReplacement& file);

    bool isSequential() const override { return false; }  // TIFF goes back to fill in offsets
    bool seek(qint64 pos) override;
    qint64 size() const override;

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

  private:
    FileReplacement& file_;
};

}  // namespace varnel
