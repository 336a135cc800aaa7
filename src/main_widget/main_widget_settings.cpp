#include "main_widget.h"

void Main_Widget::btn_setting_clicked()
{
}
