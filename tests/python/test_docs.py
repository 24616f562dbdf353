"""The tour of docs/python.md runs as written."""
import os

import pytest

PAGE = os.path.join(os.path.dirname(__file__), "..", "..", "docs", "python.md")


def snippets():
    with open(PAGE, encoding="utf-8") as page:
        text = page.read()
    parts = text.split("```python\n")[1:]
    return [part.split("```", 1)[0] for part in parts]


def test_the_page_has_snippets():
    assert snippets()


@pytest.mark.parametrize("index", range(len(snippets())))
def test_each_snippet_runs(index, solver_settings, capsys):
    exec(compile(snippets()[index], f"docs/python.md snippet {index}", "exec"), {})
    assert "step 3 of 3" in capsys.readouterr().out
