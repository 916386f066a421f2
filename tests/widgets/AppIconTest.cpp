#include "widgets/AppIcon.h"

#include <QImage>
#include <gtest/gtest.h>

// Every shipped size is built into the program and draws something at that size.
TEST(AppIconTest, EverySizeIsBuiltIn) {
    const QIcon icon = HalvoraIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // Transparent corners, opaque centre.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
}
