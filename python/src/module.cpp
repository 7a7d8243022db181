// The varnel extension module: the record, the header decoders, the DSP library and page
// rendering, wrapping the C++ libraries directly. The package's .py files (python/varnel)
// give the Python-facing classes and their documentation.
#include <pybind11/pybind11.h>

#include "bindings.h"

namespace py = pybind11;

namespace varnel::python {
namespace {

// A function-local static: one Errors per process, empty until AddErrors fills it; ModuleErrors
// hands out a read-only view of it.
Errors& TheErrors() {
    static Errors errors;
    return errors;
}

// Creates an exception type named varnel.<name> with the given base and stores it as attribute
// <name> of m.
py::object NewError(py::module_& m, const char* name, PyObject* base, const char* doc) {
    const std::string qualified = std::string("varnel.") + name;
    // A null return means Python already holds the error, so error_already_set passes it on
    // unchanged.
    PyObject* type = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, base, nullptr);
    if (!type) throw py::error_already_set();
    // PyErr_NewExceptionWithDoc returns a new reference, which t takes over; m.attr keeps its own.
    py::object t = py::reinterpret_steal<py::object>(type);
    m.attr(name) = t;
    return t;
}

}  // namespace

const Errors& ModuleErrors() { return TheErrors(); }

// Sets the Python error first, then throws error_already_set, which pybind11 hands back to Python
// as that exception.
void Raise(const py::object& type, const std::string& message) {
    PyErr_SetString(type.ptr(), message.c_str());
    throw py::error_already_set();
}

// Error is made first because the other three use it as their base, so `except varnel.Error`
// catches them all.
void AddErrors(py::module_& m) {
    Errors& e = TheErrors();
    e.Error = NewError(m, "Error", PyExc_Exception, "Base class of every varnel error.");
    e.LoadError = NewError(m, "LoadError", e.Error.ptr(),
                           "A record that cannot be read: the message is the one line "
                           "`varnel` prints (\"Cannot load file 'x': reason\").");
    e.ExportError = NewError(m, "ExportError", e.Error.ptr(),
                             "A file that cannot be written (SEG-Y export); any file already "
                             "at the path is left as it was.");
    e.RenderError = NewError(m, "RenderError", e.Error.ptr(),
                             "A page that cannot be drawn (bad options, no memory).");
}

}  // namespace varnel::python

PYBIND11_MODULE(_varnel, m) {
    m.doc() = "The compiled part of the varnel package; use the package `varnel` instead.";
    // Runs before the other parts because their functions raise these types through ModuleErrors.
    varnel::python::AddErrors(m);
    varnel::python::AddRecord(m);
    py::module_ decode = m.def_submodule("decode", "The exported header decoders.");
    varnel::python::AddDecoders(decode);
    py::module_ dsp = m.def_submodule("dsp", "The trace DSP library (morvath).");
    varnel::python::AddDsp(dsp);
    varnel::python::AddRender(m);
    varnel::python::AddScan(m);
}
