// A static library that carries the image bundle and nothing else, standing in for the program's
// own libraries: the test gets the bundle only through it.
int bundle_carrier_anchor()
{
    return 0;
}
